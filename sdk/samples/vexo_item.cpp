/*
 * Makes copies of an item asset, stores the inventory and cell a copy belongs to, and orders that
 * cell among its siblings; Init has to come before SetSiblingIndex, which works through the stored
 * cell.
 */
#include "sdk/samples/vexo_item.hpp"

#include <algorithm>

#include "engine/core/game_object.hpp"
#include "sdk/samples/vexo_inventory.hpp"
#include "sdk/samples/vexo_item_ui.hpp"

namespace vexo {

std::shared_ptr<VexoItem> VexoItem::Clone() const { return engine::InstantiateAsset(*this); }

void VexoItem::Init(VexoInventory& inventory, VexoItemUI& ui) {
  CurrentInventory = &inventory;
  CurrentUi = &ui;
}

void VexoItem::SetSiblingIndex(int index) {
  // Clamped before the cast, as -1 turned into size_t would become a huge position instead of 0.
  CurrentUi->GetTransform().SetSiblingIndex(static_cast<size_t>(std::max(index, 0)));
}

void VexoItem::Read(const engine::JsonReader& r) {
  r.Field("name", name);
  r.Field("icons", icons);
  ReadEnumField(r, "rare", rare, Rare::Legendary);
}

}  // namespace vexo
