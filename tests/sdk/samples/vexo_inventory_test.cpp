/*
 * Checks the inventory from adding an item to clicking its cell. AddItems copies the item, makes a
 * cell from the template under content and keeps items and cells in the same order, so the tests
 * compare myItems with the children of content. A click on a cell moves and shows the tools panel
 * of the cell's inventory, while the selected cell is a static shared by all inventories. The last
 * group runs the driver component, which needs its fields filled before the first Step and then
 * reacts to key presses.
 */
#include "sdk/samples/vexo_inventory.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/time.hpp"
#include "engine/input/input.hpp"
#include "sdk/samples/vexo_item_ui.hpp"
#include "sdk/samples/vexo_item_weapon.hpp"
#include "sdk/samples/vexo_test_inventory.hpp"
#include "sdk/samples/vexo_ui_item_weapons.hpp"
#include "tests/sdk/samples/samples_fixture.hpp"

namespace vexo {
namespace {

using testing::Weapon;
using testing::Weapons;

// The members create engine objects in their initialisers, which run after the EngineFixture base
// has been constructed.
class VexoInventoryTest : public engine::testing::EngineFixture {
 protected:
  engine::GameObject& content = engine::GameObject::Create("Content");
  std::shared_ptr<engine::PrefabAsset> cell = testing::WeaponCellTemplate();

  // Counts children of content, not items; the two agree as long as the cells are kept in item
  // order. The child must carry a VexoUiItemWeapons, since the result is dereferenced unchecked.
  VexoUiItemWeapons& CellAt(size_t childIndex) {
    return *content.GetTransform().GetChild(childIndex).GetGameObject().GetComponent<VexoUiItemWeapons>();
  }
};

// ---- capacity and order ----

TEST_F(VexoInventoryTest, TheLastFreeSlotTakesAnItemAndAFullInventoryMakesNoCell) {
  VexoInventory inventory(&content.GetTransform(), cell, 30);
  for (int i = 0; i < 29; ++i) ASSERT_TRUE(inventory.AddItems(Weapon(Rare::Common)));
  EXPECT_TRUE(inventory.AddItems(Weapon(Rare::Rare)));  // the thirtieth
  EXPECT_FALSE(inventory.AddItems(Weapon(Rare::Legendary)));
  EXPECT_FALSE(inventory.AddItems(Weapons(1)));
  EXPECT_EQ(inventory.GetSizeInventory(), 30);
  EXPECT_EQ(content.GetTransform().ChildCount(), 30u);
  // The refused Legendary would have sorted to the front, so a Rare there shows that it was not
  // stored.
  EXPECT_EQ(inventory.myItems.front()->rare, Rare::Rare);
}

TEST_F(VexoInventoryTest, AListIsAddedWholeOrNotAtAll) {
  VexoInventory inventory(&content.GetTransform(), cell, 30);
  ASSERT_TRUE(inventory.AddItems(Weapons(26)));
  // 26 + 5 is 31, one too many, so not even the four that would fit go in.
  EXPECT_FALSE(inventory.AddItems(Weapons(5)));
  EXPECT_EQ(inventory.GetSizeInventory(), 26);
  EXPECT_EQ(content.GetTransform().ChildCount(), 26u);
  EXPECT_TRUE(inventory.AddItems(Weapons(4)));
  EXPECT_EQ(inventory.GetSizeInventory(), 30);
  EXPECT_TRUE(inventory.AddItems(std::vector<std::shared_ptr<VexoItem>>{}));  // nothing fits in nothing
}

TEST_F(VexoInventoryTest, RarestFirstEqualRaritiesInTheOrderAddedAndTheCellsFollow) {
  VexoInventory inventory(&content.GetTransform(), cell, 30);
  // The second argument is the damage, used here as a name. Legendary goes first, the two Rare
  // items keep their order of adding, 1 before 4, and Common comes last.
  auto a = Weapon(Rare::Rare, 1), b = Weapon(Rare::Common, 2), c = Weapon(Rare::Legendary, 3), d = Weapon(Rare::Rare, 4);
  for (auto& item : {a, b, c, d}) ASSERT_TRUE(inventory.AddItems(item));

  std::vector<float> order;  // each item's damage names it
  for (size_t i = 0; i < inventory.myItems.size(); ++i) {
    auto& item = *inventory.myItems[i];
    order.push_back(static_cast<VexoItemWeapon&>(item).weaponsStates[0].valueState);
    EXPECT_EQ(item.CurrentUi->GetTransform().GetSiblingIndex(), i);
    EXPECT_EQ(&CellAt(i), item.CurrentUi.TryGet());
    EXPECT_EQ(item.CurrentInventory.TryGet(), &inventory);
  }
  EXPECT_EQ(order, (std::vector<float>{3, 1, 4, 2}));  // C, A, D, B
  // The inventory holds copies; the assets are never tied to it.
  EXPECT_NE(inventory.myItems[0], c);
  EXPECT_EQ(c->CurrentUi, nullptr);
}

TEST_F(VexoInventoryTest, ACellDestroyedBySomeoneElseDoesNotStopTheSorting) {
  VexoInventory inventory(&content.GetTransform(), cell, 30);
  ASSERT_TRUE(inventory.AddItems(Weapon(Rare::Common)));
  // The item stays in the inventory with a dead cell. The Epic item sorts before it, so AddItems
  // has to reorder around that cell, although SetSiblingIndex on the item itself throws.
  engine::DestroyImmediate(inventory.myItems[0]->CurrentUi->GetGameObject());
  EXPECT_TRUE(inventory.AddItems(Weapon(Rare::Epic)));
  EXPECT_EQ(inventory.GetSizeInventory(), 2);
  EXPECT_THROW(inventory.myItems[1]->SetSiblingIndex(0), engine::MissingReferenceError);
}

// ---- bad templates and items ----

TEST_F(VexoInventoryTest, BadInputThrowsAndLeavesNeitherItemNorCell) {
  VexoInventory inventory(&content.GetTransform(), cell, 30);
  EXPECT_THROW(inventory.AddItems(std::shared_ptr<VexoItem>()), std::invalid_argument);
  // The null stands second, so the refusal must also leave out the valid item before it.
  EXPECT_THROW(inventory.AddItems(std::vector<std::shared_ptr<VexoItem>>{Weapon(Rare::Rare), nullptr}), std::invalid_argument);
  EXPECT_EQ(inventory.GetSizeInventory(), 0);

  VexoInventory noTemplate(&content.GetTransform(), nullptr, 30);
  EXPECT_THROW(noTemplate.AddItems(Weapon(Rare::Rare)), std::invalid_argument);

  auto plain = std::make_shared<engine::PrefabAsset>(engine::Prefab{"Plain", [](engine::GameObject&) {}});
  VexoInventory noCell(&content.GetTransform(), plain, 30);
  // A plain EXPECT_THROW would not see the message, which has to name the template.
  try {
    noCell.AddItems(Weapon(Rare::Rare));
    ADD_FAILURE() << "a template without a cell was accepted";
  } catch (const std::invalid_argument& e) {
    EXPECT_NE(std::string(e.what()).find("'Plain'"), std::string::npos) << e.what();
  }

  // The cell component is there but its image and text fields are unset, so this template gets
  // further than the plain one and ends in a different error.
  auto noIcon = std::make_shared<engine::PrefabAsset>(engine::Prefab{"NoIcon", [](engine::GameObject& root) {
    root.AddComponent<VexoUiItemWeapons>();
  }});
  VexoInventory blind(&content.GetTransform(), noIcon, 30);
  EXPECT_THROW(blind.AddItems(Weapon(Rare::Rare)), engine::MissingReferenceError);
  EXPECT_EQ(blind.GetSizeInventory(), 0);
  // All the inventories here share content, so a count of zero covers each failed attempt,
  // including any cell made before the error.
  EXPECT_EQ(content.GetTransform().ChildCount(), 0u);
}

// ---- the weapon cell ----

TEST_F(VexoInventoryTest, AWeaponFillsItsCellWithPowerLevelColourAndStars) {
  VexoInventory inventory(&content.GetTransform(), testing::WeaponCellTemplate(5), 30);
  auto epic = Weapon(Rare::Epic, 30, 90, 3);
  ASSERT_TRUE(inventory.AddItems(epic));
  auto& weapon = static_cast<VexoItemWeapon&>(*inventory.myItems[0]);
  VexoUiItemWeapons& ui = CellAt(0);

  EXPECT_EQ(weapon.currentUiWeapon.TryGet(), &ui);
  EXPECT_EQ(ui.icons->GetSprite(), epic->icons);
  EXPECT_EQ(ui.cpValue->GetText(), "45");
  EXPECT_EQ(ui.levelValue->GetText(), "lvl 3");
  engine::Color epicColour{0.35f, 0.07f, 0.55f, 1};
  EXPECT_EQ(ui.rareImageBack->GetColor(), epicColour);
  EXPECT_EQ(ui.rareImageLevel->GetColor(), epicColour);
  std::vector<bool> shown;
  for (auto& star : ui.stars) shown.push_back(star->ActiveSelf());
  EXPECT_EQ(shown, (std::vector<bool>{true, true, true, false, false}));
  EXPECT_EQ(ui.CurrentInventory.TryGet(), &inventory);
}

TEST(VexoItemWeapon, CombatPowerIsDamageTimesAccuracyOverSixtyCutTowardZero) {
  struct Case {
    float damage, accuracy;
    int cp;
  };
  // 25 x 50 / 60 is 20.83 and becomes 20; the negative case becomes -20, where rounding down would
  // give -21. 3e9 does not fit an int and stops at the largest value.
  for (Case c : {Case{30, 90, 45}, Case{25, 50, 20}, Case{-25, 50, -20}, Case{0, 90, 0}, Case{3e9f, 60, 2147483647}}) {
    EXPECT_EQ(testing::Weapon(Rare::Common, c.damage, c.accuracy)->Cp(), c.cp) << c.damage << " x " << c.accuracy;
  }
  VexoItemWeapon noAccuracy;
  // Without an accuracy stat the power is 0 rather than an error, and GetState reports the missing
  // stat as null.
  noAccuracy.weaponsStates = {{.typeStateWeapons = TypeStateWeapons::Damage, .valueState = 30}};
  EXPECT_EQ(noAccuracy.Cp(), 0);
  EXPECT_EQ(noAccuracy.GetState(TypeStateWeapons::Accuracy), nullptr);
  EXPECT_EQ(noAccuracy.level, 1);

  VexoItemWeapon twice;  // the first stat of a type counts
  twice.weaponsStates = {{.typeStateWeapons = TypeStateWeapons::Range, .valueState = 1},
                         {.typeStateWeapons = TypeStateWeapons::Range, .valueState = 2}};
  EXPECT_EQ(twice.GetState(TypeStateWeapons::Range)->valueState, 1);
}

TEST(VexoItemUI, RarityColoursAndAnythingElseIsOutOfRange) {
  EXPECT_EQ(VexoItemUI::GetColorRare(Rare::Common), (engine::Color{0.49f, 0.54f, 0.57f, 1}));
  EXPECT_EQ(VexoItemUI::GetColorRare(Rare::Rare), (engine::Color{0.10f, 0.24f, 0.53f, 1}));
  EXPECT_EQ(VexoItemUI::GetColorRare(Rare::Epic), (engine::Color{0.35f, 0.07f, 0.55f, 1}));
  EXPECT_EQ(VexoItemUI::GetColorRare(Rare::Legendary), (engine::Color{0.57f, 0.19f, 0.51f, 1}));
  try {
    // 7 is no named rarity; the cast gets it past the type check to reach the error branch.
    VexoItemUI::GetColorRare(static_cast<Rare>(7));
    ADD_FAILURE() << "no error for rarity 7";
  } catch (const VexoArgumentOutOfRange& e) {
    EXPECT_EQ(e.ParamName(), "rare");
    EXPECT_EQ(e.ActualValue(), 7);
    EXPECT_NE(std::string(e.what()).find("'rare'"), std::string::npos);
  }
}

TEST(VexoWeaponsState, StatTextHasOneDecimalBetweenPrefixAndSuffixAndADashForZero) {
  struct Case {
    float value;
    const char* text;
  };
  // The dash depends on the value being exactly zero: 0.04 also rounds to 0.0 but keeps its
  // digits. Halves go away from zero, so 0.25 gives 0.3 and -1.25 gives -1.3, and the prefix
  // stands before the minus sign.
  for (Case c : {Case{0, "-"}, Case{0.04f, "+0.0%"}, Case{7, "+7.0%"}, Case{12.34f, "+12.3%"}, Case{0.25f, "+0.3%"},
                 Case{-1.25f, "+-1.3%"}, Case{1234567, "+1234567.0%"}}) {
    VexoWeaponsState state{.valueState = c.value, .prefix = "+", .suffix = "%"};
    EXPECT_EQ(state.GetTextData(), c.text) << c.value;
  }
}

// ---- selection and the tools panel ----

class VexoInventoryToolsTest : public VexoInventoryTest {
 protected:
  // Records where the panel stood each time it was shown or hidden.
  struct PanelWatch : engine::Component {
    std::vector<std::string>* journal = nullptr;
    void Note(const char* what) {
      // MakePanel sets journal only after AddComponent has returned, so a callback that comes
      // earlier has nowhere to write.
      if (journal == nullptr) return;
      // Read at the moment of the callback, so the notes tell whether the panel was moved before
      // or after the switch.
      auto at = GetTransform().LocalPosition();
      journal->push_back(std::string(what) + " at " + std::to_string(static_cast<int>(at.x)));
    }
    void OnActivated() override { Note("shown"); }
    void OnDeactivated() override { Note("hidden"); }
  };

  engine::GameObject& MakePanel() {
    engine::GameObject& panel = engine::GameObject::Create("Tools");
    panel.AddComponent<engine::RectTransform>();
    panel.AddComponent<PanelWatch>().journal = &journal;
    return panel;
  }

  std::vector<std::string> journal;
};

TEST_F(VexoInventoryToolsTest, SelectingAnotherCellHidesThePanelAtTheOldOneAndShowsItAtTheNew) {
  engine::GameObject& panel = MakePanel();
  VexoInventory inventory(&content.GetTransform(), cell, 30, &panel);
  ASSERT_TRUE(inventory.AddItems(Weapons(2)));
  VexoUiItemWeapons& a = CellAt(0);  // at x 0
  VexoUiItemWeapons& b = CellAt(1);  // at x 100
  // Drops the notes from setting up, leaving those of the clicks.
  journal.clear();

  a.Click();
  b.Click();
  EXPECT_EQ(VexoUiItemWeapons::SelectedItems.TryGet(), &b);
  EXPECT_TRUE(panel.ActiveSelf());
  EXPECT_EQ(panel.GetTransform().LocalPosition().x, 100);
  // The click on a writes nothing, as the panel is active from its creation. The click on b must
  // hide it while it still stands at 0, then move it, then show it at 100.
  EXPECT_EQ(journal, (std::vector<std::string>{"hidden at 0", "shown at 100"}));

  b.Click();  // again: hidden and shown at the same cell, so it stays visible
  EXPECT_TRUE(panel.ActiveSelf());
  EXPECT_EQ(VexoUiItemWeapons::SelectedItems.TryGet(), &b);

  engine::DestroyImmediate(b.GetGameObject());  // a destroyed selection counts as none
  EXPECT_EQ(VexoUiItemWeapons::SelectedItems, nullptr);
  a.Click();
  EXPECT_EQ(panel.GetTransform().LocalPosition().x, 0);
  EXPECT_TRUE(panel.ActiveSelf());
}

TEST_F(VexoInventoryToolsTest, WithoutAPanelEveryHideToolsIsIgnored) {
  VexoInventory inventory(&content.GetTransform(), cell, 30);
  ASSERT_TRUE(inventory.AddItems(Weapons(2)));
  // Passing true shows the panel at the cell, as the driver test below checks; with no panel the
  // call does nothing.
  EXPECT_NO_THROW(inventory.HideTools(CellAt(0), true));
  CellAt(0).Click();
  CellAt(1).Click();
  EXPECT_EQ(VexoUiItemWeapons::SelectedItems.TryGet(), &CellAt(1));

  engine::GameObject& panel = MakePanel();
  // A destroyed panel is treated like a missing one, though the inventory was built with it.
  VexoInventory destroyedPanel(&content.GetTransform(), cell, 30, &panel);
  engine::DestroyImmediate(panel);
  EXPECT_NO_THROW(destroyedPanel.HideTools(CellAt(0), true));
}

TEST_F(VexoInventoryToolsTest, SelectingInAnotherInventoryHidesThePanelOfTheFirst) {
  engine::GameObject& panel1 = MakePanel();
  engine::GameObject& panel2 = MakePanel();
  engine::GameObject& content2 = engine::GameObject::Create("Content2");
  VexoInventory first(&content.GetTransform(), cell, 30, &panel1);
  VexoInventory second(&content2.GetTransform(), cell, 30, &panel2);
  ASSERT_TRUE(first.AddItems(Weapons(1)));
  ASSERT_TRUE(second.AddItems(Weapons(1)));

  CellAt(0).Click();
  // The static selection still points at the cell of the first inventory, so this click has to
  // hide a panel that its own inventory does not know.
  content2.GetTransform().GetChild(0).GetGameObject().GetComponent<VexoUiItemWeapons>()->Click();
  EXPECT_FALSE(panel1.ActiveSelf());
  EXPECT_TRUE(panel2.ActiveSelf());
}

TEST_F(VexoInventoryToolsTest, ACellWhoseInventoryIsGoneThrowsOnAPress) {
  // Held by pointer so that it can be destroyed while its cell lives on under content.
  auto inventory = std::make_unique<VexoInventory>(&content.GetTransform(), cell, 30);
  ASSERT_TRUE(inventory->AddItems(Weapons(1)));
  inventory.reset();
  EXPECT_THROW(CellAt(0).Click(), engine::MissingReferenceError);
}

// ---- the test driver ----

class VexoTestInventoryTest : public VexoInventoryTest {
 protected:
  // Fills the driver before the first Step, when it starts up from these fields. Without a panel
  // template spawnPanelTools stays null.
  VexoTestInventory& MakeDriver(bool withPanel) {
    auto& go = engine::GameObject::Create("Driver");
    auto& driver = go.AddComponent<VexoTestInventory>();
    driver.content = &content.GetTransform();
    driver.toolsContent = &tools.GetTransform();
    driver.prefab = cell;
    if (withPanel)
      driver.panelTools = std::make_shared<engine::PrefabAsset>(engine::Prefab{"Panel", [](engine::GameObject& root) {
        root.AddComponent<engine::RectTransform>();
      }});
    // Each bar gets two tabs, and tabContents lists them in order: 0 and 1 belong to
    // inventoryTabs, 2 and 3 to inventoryLoadoutTabs.
    for (int i = 0; i < 2; ++i) {
      auto& tab = engine::GameObject::Create("Tab");
      tabContents.push_back(&engine::GameObject::Create("TabContent"));
      VexoTabBar& bar = i == 0 ? driver.inventoryTabs : driver.inventoryLoadoutTabs;
      bar.tabs.push_back({&tab.AddComponent<engine::Image>(), &tabContents.back()->GetTransform()});
      auto& other = engine::GameObject::Create("Tab");
      tabContents.push_back(&engine::GameObject::Create("TabContent"));
      bar.tabs.push_back({&other.AddComponent<engine::Image>(), &tabContents.back()->GetTransform()});
    }
    return driver;
  }

  engine::GameObject& tools = engine::GameObject::Create("ToolsContent");
  std::vector<engine::GameObject*> tabContents;
};

TEST_F(VexoTestInventoryTest, AtStartItMakesAHiddenPanelAThirtyCellInventoryAndOpensTheFirstTabs) {
  VexoTestInventory& driver = MakeDriver(true);
  Step();
  ASSERT_NE(driver.inventoryWeapons, nullptr);
  EXPECT_EQ(driver.inventoryWeapons->countGrid, 30);
  ASSERT_TRUE(driver.spawnPanelTools.IsAlive());
  EXPECT_FALSE(driver.spawnPanelTools->ActiveSelf());
  EXPECT_EQ(driver.spawnPanelTools->GetTransform().Parent(), &tools.GetTransform());
  EXPECT_EQ(driver.inventoryWeapons->objectTools, driver.spawnPanelTools);
  std::vector<bool> shown;
  for (auto* c : tabContents) shown.push_back(c->ActiveSelf());
  // The first tab of each bar is open, so entries 0 and 2 are shown.
  EXPECT_EQ(shown, (std::vector<bool>{true, false, true, false}));

  ASSERT_TRUE(driver.inventoryWeapons->AddItems(Weapons(1)));
  CellAt(0).GetTransform().SetLocalPosition({5, 6, 7});
  driver.HideTools(CellAt(0), true);
  EXPECT_EQ(driver.spawnPanelTools->GetTransform().LocalPosition(), (engine::Vector3{5, 6, 7}));
  EXPECT_TRUE(driver.spawnPanelTools->ActiveSelf());
}

TEST_F(VexoTestInventoryTest, EachSKeyAddsARandomTestItemUntilTheInventoryIsFull) {
  VexoTestInventory& driver = MakeDriver(false);
  driver.testItems = {Weapon(Rare::Common), Weapon(Rare::Legendary)};
  // Presses on the even frames 2 to 64 make 32, two more than the inventory holds; the Step below
  // runs past the last one.
  for (int frame = 2; frame < 2 + 2 * 32; frame += 2) input.KeyPress(frame, engine::KeyCode::S);
  Step(2 + 2 * 32);
  EXPECT_EQ(driver.inventoryWeapons->GetSizeInventory(), 30);
  EXPECT_EQ(content.GetTransform().ChildCount(), 30u);
  EXPECT_EQ(driver.spawnPanelTools, nullptr);
  // Unlike HideTools of the inventory, the driver's own throws when there is no panel.
  EXPECT_THROW(driver.HideTools(CellAt(0), true), engine::MissingReferenceError);
  EXPECT_EQ(LoggedProblems(), "");
}

TEST_F(VexoTestInventoryTest, WithoutTestItemsTheSKeyDoesNothing) {
  VexoTestInventory& driver = MakeDriver(false);
  // testItems is empty, so the key press must not try to pick from it.
  input.KeyPress(3, engine::KeyCode::S);
  Step(5);
  EXPECT_EQ(driver.inventoryWeapons->GetSizeInventory(), 0);
  EXPECT_EQ(LoggedProblems(), "");
}

}  // namespace
}  // namespace vexo
