#include "sdk/samples/vexo_chest_ui.hpp"

#include <utility>

namespace vexo {

void VexoChestUI::InitUI(std::shared_ptr<VexoChest> chest) {
  if (!chest) throw engine::MissingReferenceError("VexoChestUI::InitUI: no chest to show");
  icons->SetSprite(chest->icons);
  currentChest = std::move(chest);
}

void VexoChestUI::SetTimer(std::string text) { timer->SetText(std::move(text)); }

void VexoChestUI::Click() {
  if (!currentChest) throw engine::MissingReferenceError("VexoChestUI '" + GetGameObject().Name() + "' shows no chest");
  currentChest->Use();
}

}  // namespace vexo
