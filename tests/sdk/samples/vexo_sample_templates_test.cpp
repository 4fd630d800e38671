/*
 * Loads the sample items, chests and screens from the asset store and drives them by key presses
 * and button clicks, frame by frame. Most tests first point the store at the shipped assets,
 * instantiate a screen prefab and read its driver component, which exposes the inventory, the
 * content panel and the tools panel. The layout tests share a helper that fills an inventory with
 * six weapons. The last test writes its own broken JSON files instead and checks the error they
 * raise. The asset store is global, so the fixture registers the content anew and resets the store
 * around each test.
 */
#include "sdk/samples/vexo_sample_templates.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/assets/prefab_asset.hpp"
#include "engine/assets/resources.hpp"
#include "engine/render/screen.hpp"
#include "engine/ui/button.hpp"
#include "sdk/samples/vexo_chest.hpp"
#include "sdk/samples/vexo_item_weapon.hpp"
#include "sdk/samples/vexo_test_inventory.hpp"
#include "sdk/samples/vexo_test_opening_chest.hpp"
#include "tests/support/engine_fixture.hpp"
#include "tests/support/ui_support.hpp"

namespace vexo {
namespace {

class VexoSampleContentTest : public engine::testing::EngineFixture {
 protected:
  VexoSampleContentTest() { RegisterSampleContent(); }
  ~VexoSampleContentTest() override { engine::Resources::Reset(); }

  void UseBuildAssets() {
    engine::Resources::SetRoot(engine::testing::AssetsFolder() / "resources");
  }
  engine::GameObject& Screen(const char* name) {
    return engine::Instantiate(engine::Resources::Load<engine::PrefabAsset>(name)->prefab);
  }
  // The inventory screen on a screen-sized canvas holding six test weapons (two rows), laid out;
  // nullptr when they could not be added.
  VexoTestInventory* InventoryOfSixWeapons() {
    engine::GameObject& canvas = engine::testing::MakeUiCanvas();
    engine::GameObject& screen = Screen(kSampleInventoryPrefabName);
    screen.GetTransform().SetParent(&canvas.GetTransform(), false);
    auto* driver = screen.GetComponent<VexoTestInventory>();
    // One frame passes before items are added so that the new screen has started, and another
    // after it so that the layout has run before a test reads any rectangle.
    Step(1);
    std::vector<std::shared_ptr<VexoItem>> items;
    // The indexes run 0, 1, 2, 3, 4, 0, so the sixth entry repeats the first item and fills the
    // second row. With fewer than five test items at() throws.
    for (int i = 0; i < 6; ++i) items.push_back(driver->testItems.at(static_cast<size_t>(i % 5)));
    // GoogleTest's ASSERT macros need a void function, so failure goes back as nullptr and each
    // caller asserts on it before using the driver.
    if (!driver->inventoryWeapons->AddItems(items)) return nullptr;
    Step(1);
    return driver;
  }
};

TEST_F(VexoSampleContentTest, TheBuildsWeaponsAndChestsLoadWithTheirTypes) {
  UseBuildAssets();
  auto rifle = engine::Resources::Load<VexoItem>("Samples/Items/WeaponRifle");
  // The load asks for the base type, while the concrete class comes from the asset. The cast gives
  // null for another class, and the ASSERT then ends the test before the fields are read.
  auto* weapon = dynamic_cast<VexoItemWeapon*>(rifle.get());
  ASSERT_NE(weapon, nullptr);
  EXPECT_EQ(weapon->rare, Rare::Rare);
  EXPECT_EQ(weapon->typeWeapons, TypeWeapons::Rifle);
  EXPECT_EQ(weapon->Cp(), 45);
  EXPECT_EQ(weapon->icons, engine::Resources::Load<engine::Sprite>("Samples/Icons/Rifle"));
  EXPECT_EQ(weapon->GetState(TypeStateWeapons::Accuracy)->GetTextData(), "90.0%");
  auto chest = engine::Resources::Load<VexoChest>("Samples/Chests/ChestWood");
  EXPECT_EQ(chest->timeSecondOpening, 10);
}

TEST_F(VexoSampleContentTest, TheInventoryScreenAddsACellForEachSKeyAndACellPressShowsTheTools) {
  UseBuildAssets();
  engine::GameObject& screen = Screen(kSampleInventoryPrefabName);
  auto* driver = screen.GetComponent<VexoTestInventory>();
  ASSERT_NE(driver, nullptr);
  EXPECT_EQ(driver->testItems.size(), 5u);
  // The presses are queued for frames 3 and 5, and the seven steps below run past both, so two
  // cells are expected.
  input.KeyPress(3, engine::KeyCode::S).KeyPress(5, engine::KeyCode::S);
  Step(7);
  ASSERT_EQ(driver->inventoryWeapons->GetSizeInventory(), 2);
  EXPECT_TRUE(driver->content->GetGameObject().ActiveSelf());  // the first tab shows the cells
  EXPECT_FALSE(driver->spawnPanelTools->ActiveSelf());

  // Child indexes start at zero and follow the cells, so this is the second of the two cells just
  // added.
  auto& cell = driver->content->GetChild(1).GetGameObject();
  ASSERT_TRUE(cell.GetComponent<engine::Button>()->Click());
  EXPECT_TRUE(driver->spawnPanelTools->ActiveSelf());
  // The selection is static state shared by the cells, and it must now point at the cell that was
  // clicked.
  EXPECT_EQ(VexoUiItemWeapons::SelectedItems.TryGet(), cell.GetComponent<VexoUiItemWeapons>());

  auto& secondTab = screen.GetTransform().Find("InventoryTabs/Tab1")->GetGameObject();
  secondTab.GetComponent<engine::Button>()->Click();
  EXPECT_FALSE(driver->content->GetGameObject().ActiveSelf());
  EXPECT_EQ(LoggedProblems(), "");
}

TEST_F(VexoSampleContentTest, TheInventorysCellsStandInAGridInRarityOrder) {
  UseBuildAssets();
  VexoTestInventory* driver = InventoryOfSixWeapons();
  ASSERT_NE(driver, nullptr);

  // Four columns of 200 px cells 40 px apart, centred, hanging from the top of the content.
  const engine::ScreenRect content = driver->content->GetGameObject().GetComponent<engine::RectTransform>()->ScreenRectNow();
  EXPECT_NEAR(content.height, 40 + 260 + 40 + 260 + 40, 0.01f);  // grew to two rows
  // Equal rarities may stand side by side, and the repeated sixth item makes at least one such
  // pair, hence the "less or equal" below.
  const auto& sorted = driver->inventoryWeapons->myItems;  // rarest first
  ASSERT_EQ(sorted.size(), 6u);
  for (size_t i = 0; i < sorted.size(); ++i) {
    if (i > 0) {
      EXPECT_LE(static_cast<int>(sorted[i]->rare), static_cast<int>(sorted[i - 1]->rare));
    }
    engine::GameObject& cell = sorted[i]->CurrentUi->GetGameObject();
    const engine::ScreenRect r = cell.GetComponent<engine::RectTransform>()->ScreenRectNow();
    // The integer division gives the row: item 5 stands in column 1 of row 1, so its left edge is
    // 80 + 240 = 320 and its top is 40 + 300 = 340 below the content's top.
    const auto column = static_cast<float>(i % 4), row = static_cast<float>(i / 4);
    // Four cells and three gaps make 4 * 200 + 3 * 40 = 920, leaving 40 on either side within
    // 1000. The other 40 of the 80 is the content's own left offset.
    EXPECT_NEAR(r.x, 80 + 240 * column, 0.01f) << i;  // 920 px of cells centred in 1000
    // The y axis points up, so a top edge is y plus height. A row advances by 260 of cell and 40
    // of gap.
    EXPECT_NEAR(r.y + r.height, content.y + content.height - 40 - 300 * row, 0.01f) << i;
  }
  engine::Screen::Reset();
}

TEST_F(VexoSampleContentTest, APressedCellsToolsPanelStandsOnTheCell) {
  UseBuildAssets();
  VexoTestInventory* driver = InventoryOfSixWeapons();
  ASSERT_NE(driver, nullptr);
  // The first cell, one further along the row and one in the second row.
  for (size_t i : {0u, 2u, 5u}) {
    SCOPED_TRACE(i);
    engine::GameObject& cell = driver->content->GetChild(i).GetGameObject();
    ASSERT_TRUE(cell.GetComponent<engine::Button>()->Click());
    // The panel is measured a frame after the click, once it has been laid out at its new place.
    Step(1);
    const engine::ScreenRect c = cell.GetComponent<engine::RectTransform>()->ScreenRectNow();
    const engine::ScreenRect p = driver->spawnPanelTools->GetComponent<engine::RectTransform>()->ScreenRectNow();
    // Centres are compared, so the panel may differ from the cell in size.
    EXPECT_NEAR(p.x + p.width / 2, c.x + c.width / 2, 0.01f);
    EXPECT_NEAR(p.y + p.height / 2, c.y + c.height / 2, 0.01f);
  }
  engine::Screen::Reset();
}

TEST_F(VexoSampleContentTest, TheChestsScreenAddsAChestForEachAKey) {
  UseBuildAssets();
  engine::GameObject& screen = Screen(kSampleChestsPrefabName);
  auto* driver = screen.GetComponent<VexoTestOpeningChest>();
  input.KeyPress(3, engine::KeyCode::A);
  Step(60);
  ASSERT_EQ(driver->chestTest->Chests().size(), 1u);
  auto& chest = *driver->chestTest->Chests()[0];
  // The press comes at frame 3 of 60, yet the full opening time is still shown: adding a chest
  // does not start its countdown.
  EXPECT_EQ(chest.currentUiElement->timer->GetText(), VexoChest::DateType(chest.timeSecondOpening));
  EXPECT_EQ(LoggedProblems(), "");
}

TEST_F(VexoSampleContentTest, AMalformedItemNamesItsFileAndField) {
  std::filesystem::create_directories(DataFolder() / "Samples" / "Items");
  // The temporary stream closes at the end of the statement, so the text is on disk before the
  // load below.
  std::ofstream(DataFolder() / "Samples" / "Items" / "Bad.json")
      << R"({"$type": "VexoItemWeapon", "rare": 1, "weaponsStates": [{"typeStateWeapons": 12}]})";
  std::ofstream(DataFolder() / "Samples" / "Items" / "BadRare.json") << R"({"rare": 7})";
  engine::Resources::SetRoot(DataFolder());
  for (auto [name, field] : {std::pair{"Samples/Items/Bad", "weaponsStates[0].typeStateWeapons"},
                             std::pair{"Samples/Items/BadRare", "rare"}}) {
    try {
      engine::Resources::Load<VexoItem>(name);
      // Reached only when the load returns without throwing. An exception of another type passes
      // the handler and GoogleTest reports it as a failure.
      ADD_FAILURE() << name << " was accepted";
    } catch (const engine::AssetFormatError& e) {
      EXPECT_EQ(e.Field(), field);
      EXPECT_NE(e.File().find(name), std::string::npos) << e.File();
    }
  }
}

}  // namespace
}  // namespace vexo
