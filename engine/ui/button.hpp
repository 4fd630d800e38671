#pragma once
// A UI button: a click of the pointer on it (press and release on the button, see
// engine/ui/event_system.hpp) raises `onClick`; code and tests may also call Click. Either way it
// clicks only while it is active, enabled, interactable and every enclosing CanvasGroup is interactable.
// Listeners are wired by the build's builder code or added and removed at run time.
#include "engine/core/event.hpp"
#include "engine/core/world.hpp"
#include "engine/ui/event_system.hpp"

namespace engine {

class Button : public Component, public IPointerClickHandler {
 public:
  Event<> onClick;
  bool interactable = true;

  // It and every enclosing enabled CanvasGroup are interactable, and it is active and enabled.
  bool IsInteractable() const;
  // Raises onClick when IsInteractable; true when it did. Each listener runs inside the hook guard.
  bool Click();

  void OnPointerClick(PointerEventData& eventData) override;
};

}  // namespace engine
