/*
 * Builds the sample cells, tools panel and two screens in code, and registers them with their
 * icons and JSON types. Each builder receives an empty root object, adds components and children,
 * and stores references to them in the root's cell or driver component. The screen builders fetch
 * the cell templates and sample assets by name, so RegisterSampleContent has to run before a
 * screen is made. A lookup that finds nothing throws, which stops the build instead of leaving a
 * null reference behind.
 */
#include "sdk/samples/vexo_sample_templates.hpp"

#include <array>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>

#include "engine/assets/prefab_asset.hpp"
#include "engine/assets/resources.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/layout_group.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/ui_elements.hpp"
#include "sdk/samples/vexo_chest.hpp"
#include "sdk/samples/vexo_chest_ui.hpp"
#include "sdk/samples/vexo_item.hpp"
#include "sdk/samples/vexo_item_weapon.hpp"
#include "sdk/samples/vexo_test_inventory.hpp"
#include "sdk/samples/vexo_test_opening_chest.hpp"
#include "sdk/samples/vexo_ui_item_weapons.hpp"

namespace vexo {
namespace {

// Each entry serves both as the resource key and as the name given to the sprite; the builders ask
// for icons by the same strings, so a rename has to be made in both places.
constexpr std::array kIconNames = {
    "Samples/Icons/Pistol", "Samples/Icons/Smg",       "Samples/Icons/Shotgun",     "Samples/Icons/Rifle",
    "Samples/Icons/Sniper", "Samples/Icons/Star",      "Samples/Icons/Damage",      "Samples/Icons/Accuracy",
    "Samples/Icons/TabOpen", "Samples/Icons/TabClosed", "Samples/Icons/ChestWood", "Samples/Icons/ChestSilver",
    "Samples/Icons/ChestGold", "Samples/Icons/ChestOpen", "Samples/Icons/Frame", "Samples/Icons/DayReceived",
    "Samples/Icons/DayWaiting",
};
// Loaded as the base type VexoItem, so an asset naming a deriving type can stand in the list too.
constexpr std::array kTestItemNames = {
    "Samples/Items/WeaponPistol", "Samples/Items/WeaponSmg",    "Samples/Items/WeaponShotgun",
    "Samples/Items/WeaponRifle",  "Samples/Items/WeaponSniper",
};
constexpr std::array kChestNames = {"Samples/Chests/ChestWood", "Samples/Chests/ChestSilver", "Samples/Chests/ChestGold"};
constexpr int kStarCount = 4;  // one per rarity

// Returns the object rather than its transform, so that a caller can add a component or nest
// another child in the same expression.
engine::GameObject& Child(engine::GameObject& parent, std::string name, engine::Vector2 size, engine::Vector2 at = {}) {
  return engine::CreateUiChild(parent, std::move(name), size, at).GetGameObject();
}

// The name in the error is the key that was looked up, so a screen made before registration tells
// which template it lacked.
std::shared_ptr<engine::PrefabAsset> Template(const char* name) {
  auto prefab = engine::Resources::Load<engine::PrefabAsset>(name);
  if (!prefab) throw std::runtime_error(std::string("sample template '") + name + "' is not registered");
  return prefab;
}

// The type is given by the caller, and an asset that can't be loaded under it is reported by name
// rather than returned as null.
template <class A>
std::shared_ptr<A> Required(const char* name) {
  auto asset = engine::Resources::Load<A>(name);
  if (!asset) throw std::runtime_error(std::string("sample asset '") + name + "' is missing");
  return asset;
}

std::shared_ptr<engine::Sprite> Icon(const char* name) { return Required<engine::Sprite>(name); }

// The cell component holds no layout of its own: it reaches its parts only through the references
// set here, so a part that is left out would be noticed when the cell is filled.
void BuildWeaponCell(engine::GameObject& root) {
  root.AddComponent<engine::RectTransform>().SetSizeDelta({200, 260});
  auto& back = root.AddComponent<engine::Image>();
  back.SetSprite(Icon("Samples/Icons/Frame"));  // tinted with the rarity's colour
  auto& button = root.AddComponent<engine::Button>();
  auto& cell = root.AddComponent<VexoUiItemWeapons>();
  cell.rareImageBack = &back;
  cell.icons = &Child(root, "Icon", {160, 160}, {0, 20}).AddComponent<engine::Image>();
  cell.cpValue = &Child(root, "Cp", {180, 40}, {0, -90}).AddComponent<engine::Text>();
  // The level text is a child of the badge, not of the root, so both move together when the badge
  // is placed elsewhere.
  engine::GameObject& badge = Child(root, "LevelBadge", {90, 36}, {-50, 105});
  cell.rareImageLevel = &badge.AddComponent<engine::Image>();
  cell.levelValue = &Child(badge, "Level", {90, 36}).AddComponent<engine::Text>();
  engine::GameObject& stars = Child(root, "Stars", {160, 30}, {0, -60});
  for (int i = 0; i < kStarCount; ++i) {
    // Steps of 40 from -60 put the four stars at x = -60, -20, 20 and 60, which is symmetric
    // around the middle of the row.
    engine::GameObject& star = Child(stars, "Star" + std::to_string(i), {30, 30}, {-60.0f + 40.0f * static_cast<float>(i), 0});
    star.AddComponent<engine::Image>().SetSprite(Icon("Samples/Icons/Star"));
    // Stored from left to right, so the index in the list is also the position in the row.
    cell.stars.emplace_back(&star);
  }
  engine::GameObject& upgrade = Child(root, "UpgradeInfo", {40, 40}, {80, 110});
  upgrade.AddComponent<engine::Image>();
  // Starts hidden; the cell keeps a reference, through which it can be shown later.
  upgrade.SetActive(false);
  cell.buttonUpgradeInfo = &upgrade;
  cell.panelDown = &Child(root, "PanelDown", {200, 60}, {0, -160});
  // The handler holds a Ref to this instance's cell instead of a plain C++ reference, so a press
  // after the cell is gone raises an error rather than reaching freed memory.
  button.onClick.Subscribe([target = engine::Ref<VexoUiItemWeapons>(&cell)] { target->Click(); });
}

// Anchored at the top centre of its parent, which is where the tools content's pivot is: the panel's
// anchored position is then its offset from that pivot, the same as a cell's local position in the
// content above it, so the inventory puts the panel on the pressed cell.
void BuildToolsPanel(engine::GameObject& root) {
  auto& rect = root.AddComponent<engine::RectTransform>();
  rect.SetAnchors({0.5f, 1}, {0.5f, 1});
  rect.SetSizeDelta({200, 80});
  root.AddComponent<engine::Image>().SetColor({0.1f, 0.1f, 0.1f, 0.8f});
}

// Same pattern as the weapon cell: the root carries the button and the cell component, and the
// children carry what is shown.
void BuildChestCell(engine::GameObject& root) {
  root.AddComponent<engine::RectTransform>().SetSizeDelta({220, 260});
  auto& button = root.AddComponent<engine::Button>();
  auto& cell = root.AddComponent<VexoChestUI>();
  cell.icons = &Child(root, "Icon", {180, 180}, {0, 30}).AddComponent<engine::Image>();
  auto& timer = Child(root, "Timer", {200, 40}, {0, -100}).AddComponent<engine::Text>();
  // Placeholder that stands until the timer text is first set.
  timer.SetText("--:--:--");
  cell.timer = &timer;
  button.onClick.Subscribe([target = engine::Ref<VexoChestUI>(&cell)] { target->Click(); });
}

// A bar of `count` tab buttons at `y`, each with an empty content object, unless `contents` gives one.
VexoTabBar TabBar(engine::GameObject& screen, const std::string& name, int count, float y,
                  const std::vector<engine::GameObject*>& contents, std::function<void(int)> open) {
  VexoTabBar bar;
  bar.enabledTab = Icon("Samples/Icons/TabOpen");
  bar.disableTab = Icon("Samples/Icons/TabClosed");
  engine::GameObject& row = Child(screen, name, {1080, 120}, {0, y});
  auto& layout = row.AddComponent<engine::HorizontalLayoutGroup>();  // the buttons side by side, centred
  layout.spacing = 20;
  layout.childAlignment = engine::TextAnchor::MiddleCenter;
  for (int i = 0; i < count; ++i) {
    engine::GameObject& tabButton = Child(row, "Tab" + std::to_string(i), {200, 100});
    // The tab pairs the button's image with the object it activates; its position in bar.tabs
    // equals the index i that the button passes on.
    Tab tab;
    tab.button = &tabButton.AddComponent<engine::Image>();
    auto index = static_cast<size_t>(i);
    // Objects given in `contents` serve the first tabs and the rest get their own. With count 2
    // and one entry, tab 0 uses the given object and tab 1 gets a new child named with the suffix
    // "Content1".
    engine::GameObject* content = index < contents.size() ? contents[index] : &Child(screen, name + "Content" + std::to_string(i), {1080, 1200});
    tab.activationObject = &content->GetTransform();
    // Both are captured by value: `i` changes with the loop and `open` is a parameter, and neither
    // exists any more when the button is pressed.
    tabButton.AddComponent<engine::Button>().onClick.Subscribe([open, i] { open(i); });
    bar.tabs.push_back(std::move(tab));
  }
  return bar;
}

void BuildInventoryScreen(engine::GameObject& root) {
  root.AddComponent<engine::RectTransform>().SetSizeDelta({1080, 1920});
  auto& driver = root.AddComponent<VexoTestInventory>();
  // The cells stand in a grid of four columns, in sibling order (the inventory sorts them by rarity),
  // hanging from the top edge under the tab rows; the grid grows downwards with the cells. The tools
  // panel's parent has the same pivot, so a cell's local position places the panel over it.
  engine::GameObject& content = Child(root, "Content", {1080, 1200}, {0, 560});
  auto& grid = content.AddComponent<engine::GridLayoutGroup>();
  grid.cellSize = {200, 260};
  grid.spacing = {40, 40};
  grid.padding = {.left = 40, .right = 40, .top = 40, .bottom = 40};
  grid.constraint = engine::GridLayoutGroup::Constraint::FixedColumnCount;
  // Four cells of 200, three gaps of 40 and the two side paddings make 800 + 120 + 80 = 1000,
  // which fits the content's width of 1080. A wider cell or a fifth column would not.
  grid.constraintCount = 4;
  grid.childAlignment = engine::TextAnchor::UpperCenter;
  // Only the height follows the cells; the width stays as set above, which the column sum relies
  // on.
  content.AddComponent<engine::ContentSizeFitter>().verticalFit = engine::ContentSizeFitter::FitMode::PreferredSize;
  engine::GameObject& tools = Child(root, "ToolsContent", {1080, 1200}, {0, 560});
  // Both get the same pivot as well as the same size and position. Changing just one would shift
  // the tools panel away from the cell it is meant to mark.
  for (engine::GameObject* top : {&content, &tools}) top->GetComponent<engine::RectTransform>()->SetPivot({0.5f, 1});
  driver.content = &content.GetTransform();
  driver.toolsContent = &tools.GetTransform();
  // The driver gets the templates, not instances: it makes the panel itself when it starts, and
  // the inventory makes the cells.
  driver.prefab = Template(kSampleWeaponCellPrefabName);
  driver.panelTools = Template(kSampleToolsPanelPrefabName);
  for (const char* name : kTestItemNames) driver.testItems.push_back(Required<VexoItem>(name));
  // Copied into both tab handlers, so that they hold the driver by Ref and not through the local
  // reference, which ends with this function.
  engine::Ref<VexoTestInventory> target = &driver;
  // The first tab shows the item grid built above, the second an empty object of its own.
  driver.inventoryTabs = TabBar(root, "InventoryTabs", 2, 800, {&content}, [target](int i) { target->OpenTabTypeInv(i); });
  // With no contents given, each of the three tabs gets an empty object.
  driver.inventoryLoadoutTabs = TabBar(root, "LoadoutTabs", 3, 650, {}, [target](int i) { target->OpenLoadoutTabs(i); });
}

void BuildChestsScreen(engine::GameObject& root) {
  root.AddComponent<engine::RectTransform>().SetSizeDelta({1080, 1920});
  auto& driver = root.AddComponent<VexoTestOpeningChest>();
  // The chests in a column from the top, growing with the list.
  engine::GameObject& content = Child(root, "Content", {1080, 1600}, {0, 800});
  // With the pivot on the top edge, a change of height by the fitter below moves the bottom edge
  // and leaves the first chest in place.
  content.GetComponent<engine::RectTransform>()->SetPivot({0.5f, 1});
  auto& column = content.AddComponent<engine::VerticalLayoutGroup>();
  column.spacing = 30;
  column.padding = {.top = 40, .bottom = 40};
  column.childAlignment = engine::TextAnchor::UpperCenter;
  content.AddComponent<engine::ContentSizeFitter>().verticalFit = engine::ContentSizeFitter::FitMode::PreferredSize;
  driver.content = &content.GetTransform();
  driver.prefab = Template(kSampleChestCellPrefabName);
  // A missing chest asset throws here, so the screen is either made with all its chests or not at
  // all.
  for (const char* name : kChestNames) driver.chests.push_back(Required<VexoChest>(name));
}

}  // namespace

// The JSON types must be known before a screen is made, since its builder loads assets that name
// them. The templates are registered by function pointer, and a screen looks up its cell template
// when it is built.
void RegisterSampleContent() {
  engine::Resources::RegisterJsonType<VexoItem>("VexoItem");
  engine::Resources::RegisterJsonType<VexoItemWeapon>("VexoItemWeapon");
  engine::Resources::RegisterJsonType<VexoChest>("VexoChest");
  for (const char* name : kIconNames) engine::Resources::Register(name, std::make_shared<engine::Sprite>(name, 128, 128));
  engine::RegisterPrefab({kSampleWeaponCellPrefabName, &BuildWeaponCell});
  engine::RegisterPrefab({kSampleToolsPanelPrefabName, &BuildToolsPanel});
  engine::RegisterPrefab({kSampleChestCellPrefabName, &BuildChestCell});
  engine::RegisterPrefab({kSampleInventoryPrefabName, &BuildInventoryScreen});
  engine::RegisterPrefab({kSampleChestsPrefabName, &BuildChestsScreen});
}

}  // namespace vexo
