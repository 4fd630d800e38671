/*
 * Tells listeners of a switch's new state, then keeps and draws it.
 */
#include "sdk/ui/vexo_ui_toggle.hpp"

namespace vexo {

void VexoUiToggle::SetStateToggle(bool value) {
  handleState.Invoke(value);
  stateToggle = value;
  imageController->SetSprite(value ? onToggle : offToggle);
}

}  // namespace vexo
