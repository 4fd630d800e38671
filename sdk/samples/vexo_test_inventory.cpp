/*
 * Drives the sample inventory screen: start-up makes the tools panel and the inventory and opens
 * the first tab of both bars, after which each press of S adds a random test item.
 */
#include "sdk/samples/vexo_test_inventory.hpp"

#include "engine/app/random.hpp"
#include "engine/input/input.hpp"

namespace vexo {

void VexoTestInventory::OnStart() {
  if (panelTools) {
    engine::GameObject& panel = engine::Instantiate(panelTools->prefab, toolsContent.TryGet());
    spawnPanelTools = &panel;
    // Hidden until a cell is selected.
    panel.SetActive(false);
  }
  // Made after the panel, whose reference it takes; without a panel template that reference is
  // empty.
  inventoryWeapons = std::make_unique<VexoInventory>(content, prefab, kCapacity, spawnPanelTools);
  inventoryTabs.OpenTab(0);
  inventoryLoadoutTabs.OpenTab(0);
}

void VexoTestInventory::OnFrameUpdate() {
  if (engine::Input::GetKeyDown(engine::KeyCode::S)) AddTestItem();
}

void VexoTestInventory::AddTestItem() {
  // An empty list has no valid index to draw.
  if (!inventoryWeapons || testItems.empty()) return;
  int index = engine::Random::Range(0, static_cast<int>(testItems.size()));
  inventoryWeapons->AddItems(testItems[static_cast<size_t>(index)]);  // a full inventory takes nothing
}

void VexoTestInventory::HideTools(VexoUiItemWeapons& cell, bool hide) {
  spawnPanelTools->GetTransform().SetLocalPosition(cell.GetTransform().LocalPosition());
  // True shows the panel, despite the parameter's name.
  spawnPanelTools->SetActive(hide);
}

}  // namespace vexo
