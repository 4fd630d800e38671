/*
 * Builds the cell prefab and the weapon items that the inventory tests feed to an inventory, plus
 * a helper that hangs a named child under a parent. The prefab's function runs on the root of each
 * new cell, adds the components and points the cell's fields at them. The functions are inline, so
 * several test files can include the header without duplicate definitions.
 */
#pragma once
// Small templates and items for the sample-feature tests.
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/prefab_asset.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/ui_elements.hpp"
#include "sdk/samples/vexo_item_weapon.hpp"
#include "sdk/samples/vexo_ui_item_weapons.hpp"
#include "tests/support/engine_fixture.hpp"

namespace vexo::testing {

inline engine::GameObject& AddChild(engine::GameObject& parent, const std::string& name) {
  engine::GameObject& child = engine::GameObject::Create(name);
  child.GetTransform().SetParent(&parent.GetTransform(), false);
  return child;
}

// A weapon cell with an icon, both texts, both images and `stars` stars; each new cell sits 100 to
// the right of the one before, so cells can be told apart by position.
inline std::shared_ptr<engine::PrefabAsset> WeaponCellTemplate(int stars = 4) {
  // The counter is shared through a pointer, so copies of the function go on counting together:
  // the first cell lands at x 0, the second at 100. Each call of WeaponCellTemplate starts a new
  // count.
  auto count = std::make_shared<int>(0);
  return std::make_shared<engine::PrefabAsset>(engine::Prefab{"WeaponCell", [stars, count](engine::GameObject& root) {
    root.AddComponent<engine::RectTransform>().SetAnchoredPosition({100.0f * static_cast<float>((*count)++), 0});
    auto& cell = root.AddComponent<VexoUiItemWeapons>();
    cell.icons = &AddChild(root, "Icon").AddComponent<engine::Image>();
    cell.cpValue = &AddChild(root, "Cp").AddComponent<engine::Text>();
    cell.levelValue = &AddChild(root, "Level").AddComponent<engine::Text>();
    cell.rareImageBack = &root.AddComponent<engine::Image>();
    cell.rareImageLevel = &AddChild(root, "Badge").AddComponent<engine::Image>();
    cell.buttonUpgradeInfo = &AddChild(root, "Upgrade");
    for (int i = 0; i < stars; ++i) cell.stars.emplace_back(&AddChild(root, "Star" + std::to_string(i)));
  }});
}

inline std::shared_ptr<VexoItemWeapon> Weapon(Rare rare, float damage = 30, float accuracy = 90, int level = 1) {
  auto weapon = std::make_shared<VexoItemWeapon>();
  weapon->rare = rare;
  weapon->level = level;
  weapon->icons = std::make_shared<engine::Sprite>("Icon");
  // Damage comes first; the sorting test reads it by index 0. With the defaults, 30 x 90 / 60
  // gives a power of 45.
  weapon->weaponsStates = {{.typeStateWeapons = TypeStateWeapons::Damage, .valueState = damage},
                           {.typeStateWeapons = TypeStateWeapons::Accuracy, .valueState = accuracy}};
  return weapon;
}

inline std::vector<std::shared_ptr<VexoItem>> Weapons(int n, Rare rare = Rare::Common) {
  std::vector<std::shared_ptr<VexoItem>> out;
  for (int i = 0; i < n; ++i) out.push_back(Weapon(rare));
  return out;
}

}  // namespace vexo::testing
