/*
 * Fills the settings screen by walking the singleton's setups and handing each non-empty one to
 * CreateElement, which makes a row and passes it the setting.
 */
#include "sdk/ui/vexo_settings_ui.hpp"

#include <stdexcept>
#include <string>

#include "sdk/boot/vexo_uses_game_settings.hpp"
#include "sdk/ui/vexo_element_user_setup.hpp"

namespace vexo {

void VexoSettingsUi::LoadListSetup() {
  // Each link is checked before use: the singleton, its stored pointer, then its asset; a gap at
  // any of them leaves the menu without rows.
  if (!VexoSingleton<VexoUsesGameSettings>::HasInstance()) return;
  VexoUsesGameSettings* settings = VexoSingleton<VexoUsesGameSettings>::StoredInstance();
  if (settings == nullptr || !settings->gameSettingsSo) return;
  const auto setups = settings->gameSettingsSo->setups;  // a row's hooks cannot change the walk
  for (const auto& setup : setups)
    if (setup) CreateElement(setup);
}

void VexoSettingsUi::CreateElement(const std::shared_ptr<VexoUserGameSetup>& setup) {
  engine::GameObject& row = engine::Instantiate(prefabSetupElement, &*contentMenuSetup);
  auto* element = row.GetComponent<VexoElementUserSetup>();
  if (element == nullptr)
    throw std::invalid_argument("VexoSettingsUi '" + GetGameObject().Name() + "': the row template '" +
                                prefabSetupElement.name + "' has no VexoElementUserSetup at its root");
  element->InitElement(setup);
}

}  // namespace vexo
