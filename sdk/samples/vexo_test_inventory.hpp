#pragma once
// Test driver of the sample inventory: at start it makes the tools panel and a 30-cell inventory and
// opens the first tab of both tab bars; each time the S key goes down it adds a random test item
// (nothing when the inventory is full or there are no test items).
#include <memory>
#include <vector>

#include "engine/assets/prefab_asset.hpp"
#include "engine/core/world.hpp"
#include "sdk/samples/vexo_inventory.hpp"
#include "sdk/samples/vexo_item.hpp"
#include "sdk/ui/vexo_tab_bar.hpp"
#include "sdk/samples/vexo_ui_item_weapons.hpp"

namespace vexo {

class VexoTestInventory : public engine::Component {
 public:
  static constexpr int kCapacity = 30;

  std::unique_ptr<VexoInventory> inventoryWeapons;  // made at start
  engine::Ref<engine::Transform> content;           // parent of the cells
  std::shared_ptr<engine::PrefabAsset> prefab;      // cell template
  std::vector<std::shared_ptr<VexoItem>> testItems; // what the S key adds from
  std::shared_ptr<engine::PrefabAsset> panelTools;  // tools panel template; may be absent
  engine::Ref<engine::Transform> toolsContent;      // parent of the tools panel
  VexoTabBar inventoryTabs;
  VexoTabBar inventoryLoadoutTabs;
  engine::Ref<engine::GameObject> spawnPanelTools;  // made at start from panelTools

  // What the S key does, for a button: a random test item (nothing when full or without test items).
  void AddTestItem();
  void OpenTabTypeInv(int id) { inventoryTabs.OpenTab(id); }
  void OpenLoadoutTabs(int id) { inventoryLoadoutTabs.OpenTab(id); }
  // Puts the driver's tools panel at the cell's local position (x, y and z) and shows or hides it;
  // engine::MissingReferenceError without a panel.
  void HideTools(VexoUiItemWeapons& cell, bool hide);

 protected:
  void OnStart() override;
  void OnFrameUpdate() override;
};

}  // namespace vexo
