#pragma once
// A UI button: its click event `onClick` is raised by a press (pointer, or code and tests through
// Click). Listeners are wired by the build's builder code or added and removed at run time.
#include "engine/core/event.hpp"
#include "engine/core/world.hpp"

namespace engine {

class Button : public Component {
 public:
  Event<> onClick;
  bool interactable = true;

  // Raises onClick when the button is active in the hierarchy, enabled and interactable; true when
  // it did. Each listener runs inside the hook guard.
  bool Click();
};

}  // namespace engine
