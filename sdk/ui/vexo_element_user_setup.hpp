#pragma once
// One row of the user-settings screen: the setting's name and a VexoUiToggle that flips it. Flipping
// the toggle writes the setting (stored, saved under its key, logged, StateChange raised). While
// active the row holds exactly one run-time listener on the toggle: InitElement adds it, each
// deactivation removes the run-time listeners (those wired in the template stay), each activation
// adds it back.
#include <memory>

#include "engine/core/world.hpp"
#include "engine/ui/ui_elements.hpp"
#include "sdk/boot/vexo_user_game_settings_so.hpp"
#include "sdk/ui/vexo_ui_toggle.hpp"

namespace vexo {

class VexoElementUserSetup : public engine::Component {
 public:
  static constexpr const char* kStateLine = "Кнопка настроек получачила значение {}";

  engine::Ref<engine::Text> nameSetup;  // set in the row template
  engine::Ref<VexoUiToggle> toggle;     // set in the row template
  std::shared_ptr<VexoUserGameSetup> currentSetup;  // nullptr until InitElement

  // Shows the name, sets the toggle to the setting's state (raising its event before the row
  // listens, so nothing is written back), logs the state, then listens.
  void InitElement(std::shared_ptr<VexoUserGameSetup> setup);

 protected:
  void OnActivated() override;
  void OnDeactivated() override;

 private:
  void Listen();
};

}  // namespace vexo
