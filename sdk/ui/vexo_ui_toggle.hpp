#pragma once
// A two-sprite switch. Writing its state raises `handleState` with the new value first (listeners
// that read StateToggle see the old one), then stores it, then shows the matching sprite; writing
// the current value again does all three again. A template binds its button to Click.
#include <memory>

#include "engine/core/world.hpp"
#include "engine/render/sprite.hpp"
#include "engine/ui/ui_elements.hpp"
#include "sdk/foundation/vexo_event_handle.hpp"

namespace vexo {

class VexoUiToggle : public engine::Component {
 public:
  engine::Ref<engine::Image> imageController;  // shows the state; set in the template
  std::shared_ptr<engine::Sprite> onToggle;
  std::shared_ptr<engine::Sprite> offToggle;
  VexoEventHandleBool handleState;
  bool stateToggle = false;

  bool StateToggle() const { return stateToggle; }
  // Raises handleState, stores the state, shows its sprite. Without an image the state is stored and
  // engine::MissingReferenceError is thrown.
  void SetStateToggle(bool value);
  // Flips the state.
  void Click() { SetStateToggle(!stateToggle); }
};

}  // namespace vexo
