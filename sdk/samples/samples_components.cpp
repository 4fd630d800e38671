#include "sdk/samples/samples_components.hpp"

#include <memory>
#include <vector>

#include "engine/assets/prefab_asset.hpp"
#include "engine/scene/engine_components.hpp"
#include "sdk/samples/vexo_chest.hpp"
#include "sdk/samples/vexo_chest_ui.hpp"
#include "sdk/samples/vexo_item.hpp"
#include "sdk/samples/vexo_object_timer.hpp"
#include "sdk/samples/vexo_test_inventory.hpp"
#include "sdk/samples/vexo_test_opening_chest.hpp"
#include "sdk/samples/vexo_ui_item_weapons.hpp"
#include "sdk/ui/ui_components.hpp"

namespace vexo {
namespace {

// A template named in a file, kept as the drivers keep their templates.
template <class C>
auto TemplateField(std::shared_ptr<engine::PrefabAsset> C::*member) {
  return [member](C& c, engine::Prefab prefab) { c.*member = std::make_shared<engine::PrefabAsset>(std::move(prefab)); };
}

}  // namespace

void RegisterSamplesComponents(engine::ComponentRegistry& r) {
  r.Register<VexoUiItemWeapons>("VexoUiItemWeapons")
      .Field("icons", &VexoUiItemWeapons::icons)
      .Field("stars", &VexoUiItemWeapons::stars)
      .Field("cpValue", &VexoUiItemWeapons::cpValue)
      .Field("levelValue", &VexoUiItemWeapons::levelValue)
      .Field("buttonUpgradeInfo", &VexoUiItemWeapons::buttonUpgradeInfo)
      .Field("rareImageBack", &VexoUiItemWeapons::rareImageBack)
      .Field("rareImageLevel", &VexoUiItemWeapons::rareImageLevel)
      .Field("panelDown", &VexoUiItemWeapons::panelDown)
      .Field("itemsCanvas", &VexoUiItemWeapons::itemsCanvas)
      .Field("panelCanvas", &VexoUiItemWeapons::panelCanvas)
      .Method("Click", &VexoUiItemWeapons::Click);
  r.Register<VexoTestInventory>("VexoTestInventory")
      .Field("content", &VexoTestInventory::content)
      .Field<engine::Prefab, VexoTestInventory>("prefab", TemplateField(&VexoTestInventory::prefab))
      .Field("testItems", &VexoTestInventory::testItems)
      .Field<engine::Prefab, VexoTestInventory>("panelTools", TemplateField(&VexoTestInventory::panelTools))
      .Field("toolsContent", &VexoTestInventory::toolsContent)
      .Field("inventoryTabs", &VexoTestInventory::inventoryTabs)
      .Field("inventoryLoadoutTabs", &VexoTestInventory::inventoryLoadoutTabs)
      .Method("AddTestItem", &VexoTestInventory::AddTestItem)
      .Method("OpenTabTypeInv", &VexoTestInventory::OpenTabTypeInv)
      .Method("OpenLoadoutTabs", &VexoTestInventory::OpenLoadoutTabs);
  r.Register<VexoChestUI>("VexoChestUI")
      .Field("icons", &VexoChestUI::icons)
      .Field("timer", &VexoChestUI::timer)
      .Method("Click", &VexoChestUI::Click);
  r.Register<VexoTestOpeningChest>("VexoTestOpeningChest")
      .Field("chests", &VexoTestOpeningChest::chests)
      .Field("content", &VexoTestOpeningChest::content)
      .Field<engine::Prefab, VexoTestOpeningChest>("prefab", TemplateField(&VexoTestOpeningChest::prefab))
      .Method("AddTestChest", &VexoTestOpeningChest::AddTestChest);
  r.Register<VexoObjectTImer>("VexoObjectTImer").Method("Init", &VexoObjectTImer::Init);
}

}  // namespace vexo
