/*
 * Points a text at the font of the UI settings once, at start, through a TextFont component on the
 * same object.
 */
#include "sdk/ui/vexo_ui_text.hpp"

#include "engine/ui/font.hpp"
#include "engine/ui/ui_elements.hpp"
#include "sdk/ui/vexo_ui_manager.hpp"

namespace vexo {

void VexoUIText::OnStart() {
  if (GetComponent<engine::Text>() == nullptr || !VexoUiManager::HasInstance()) return;
  VexoUiManager* manager = VexoUiManager::Instance();
  if (manager == nullptr || !manager->settings || !manager->settings->fontAsset) return;
  auto* textFont = GetComponent<engine::TextFont>();
  // A TextFont already on the object is reused rather than doubled.
  if (textFont == nullptr) textFont = &GetGameObject().AddComponent<engine::TextFont>();
  textFont->font = manager->settings->fontAsset;
}

}  // namespace vexo
