#include "sdk/samples/vexo_ui_item_weapons.hpp"

#include <fmt/format.h>

#include "sdk/samples/vexo_inventory.hpp"

namespace vexo {

void VexoUiItemWeapons::SetCp(int cp) { cpValue->SetText(fmt::format("{}", cp)); }

void VexoUiItemWeapons::SetLevelValue(int level) { levelValue->SetText(fmt::format("lvl {}", level)); }

void VexoUiItemWeapons::SetColorRare(Rare rare) {
  engine::Color color = GetColorRare(rare);
  rareImageLevel->SetColor(color);
  rareImageBack->SetColor(color);
}

void VexoUiItemWeapons::SetCountStars(int count) {
  for (size_t i = 0; i < stars.size(); ++i) stars[i]->SetActive(static_cast<long long>(i) <= count);
}

void VexoUiItemWeapons::SetStateButtonUpgradeInfo(bool hide) { buttonUpgradeInfo->SetActive(hide); }

void VexoUiItemWeapons::Click() { OpenPanelDown(); }

void VexoUiItemWeapons::OpenPanelDown() {
  if (VexoUiItemWeapons* selected = SelectedItems.TryGet()) {
    // The panel at the selected cell is that cell's inventory's panel, which need not be ours.
    if (VexoInventory* owner = selected->CurrentInventory.TryGet()) owner->HideTools(*selected, false);
    SelectedItems = nullptr;
  }
  CurrentInventory->HideTools(*this, true);
  SelectedItems = this;
}

}  // namespace vexo
