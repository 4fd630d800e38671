#pragma once
// The sample inventory: up to `countGrid` item copies, each shown by a cell made from `prefabGrid`
// under `contentInventory`, kept ordered by rarity (rarest first; equal rarities in the order added).
// An optional tools panel marks the selected weapon cell.
//
// The inventory is an engine object only so that items and cells can hold it by engine::Ref: once it
// is gone, a cell's press throws engine::MissingReferenceError instead of touching freed memory.
// Nothing is ever removed and no cell is destroyed here.
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/prefab_asset.hpp"
#include "engine/core/world.hpp"
#include "sdk/samples/vexo_item.hpp"
#include "sdk/samples/vexo_item_ui.hpp"

namespace vexo {

class VexoInventory final : public engine::Object {
 public:
  VexoInventory(engine::Ref<engine::Transform> content, std::shared_ptr<engine::PrefabAsset> prefab, int count);
  VexoInventory(engine::Ref<engine::Transform> content, std::shared_ptr<engine::PrefabAsset> prefab, int count,
                engine::Ref<engine::GameObject> tools);
  const std::string& Name() const override;

  int countGrid = 0;                                 // capacity
  engine::Ref<engine::Transform> contentInventory;   // parent of the cells (none: the scene's root)
  std::shared_ptr<engine::PrefabAsset> prefabGrid;   // cell template, carrying a VexoItemUI
  std::vector<std::shared_ptr<VexoItem>> myItems;    // the copies, rarest first
  engine::Ref<engine::GameObject> objectTools;       // tools panel, or none

  // Adds a copy of `item` with a new cell ("samples" ItemAdded {item, count} in the run's event log);
  // false (nothing made) when full. std::invalid_argument for a
  // null item. When the cell cannot be made or filled the error propagates and nothing is kept.
  bool AddItems(const std::shared_ptr<VexoItem>& item);
  // Adds copies of all items, in list order, or none: false when they do not all fit.
  // std::invalid_argument (nothing added) when one of them is null.
  bool AddItems(const std::vector<std::shared_ptr<VexoItem>>& items);
  int GetSizeInventory() const { return static_cast<int>(myItems.size()); }
  // A new cell under the content, tied to this inventory. std::invalid_argument without a template or
  // when the template has no VexoItemUI (the instance is destroyed).
  VexoItemUI& CreateCell();
  // Stable sort by rarity, rarest first; then cell i becomes child i. Items whose cell has been
  // destroyed (by someone else) keep their place in the list and are skipped.
  void SortList();
  // Moves the tools panel to the cell's local x and y and shows it (hide true) or hides it (false);
  // nothing without a panel or once it has been destroyed.
  void HideTools(VexoItemUI& itemUI, bool hide);

 private:
  bool AddOne(const std::shared_ptr<VexoItem>& item);
};

}  // namespace vexo
