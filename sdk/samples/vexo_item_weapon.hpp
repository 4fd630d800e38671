#pragma once
// A weapon of the sample inventory: an item with a kind, a level and a list of stats, whose cell
// shows its combat power, level, rarity colour and stars.
//
// JSON: {"$type": "VexoItemWeapon", "icons": "...", "rare": 2, "typeWeapons": 0..4, "level": 3,
//        "weaponsStates": [{"typeStateWeapons": 0..11, "valueState": 30, "iconsState": "...",
//                           "prefix": "", "suffix": ""}]}
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/json_reader.hpp"
#include "engine/render/sprite.hpp"
#include "sdk/samples/vexo_item.hpp"

namespace vexo {

class VexoUiItemWeapons;

enum class TypeWeapons : int { Pistol = 0, SemiAutomaticWeapons = 1, Shotgun = 2, Rifle = 3, SniperRifle = 4 };

enum class TypeStateWeapons : int {
  Damage = 0,
  Accuracy = 1,
  RateOfFire = 2,
  Range = 3,
  CriticalHitChance = 4,
  CriticalDamage = 5,
  Ammunition = 6,
  Recharge = 7,
  NumberOfBullets = 8,
  AimingTime = 9,
  DamageOverTime = 10,
  ExplosionRadius = 11,
};

// One stat of a weapon.
struct VexoWeaponsState {
  TypeStateWeapons typeStateWeapons = TypeStateWeapons::Damage;
  float valueState = 0;
  std::shared_ptr<engine::Sprite> iconsState;  // not read by any operation
  std::string prefix;
  std::string suffix;

  // "-" for a value of exactly 0; otherwise prefix + the value with one decimal (rounded half away
  // from zero, "." as the separator: 7 -> "7.0", 12.34 -> "12.3", 0.04 -> "0.0") + suffix.
  std::string GetTextData() const;

  void Read(const engine::JsonReader& r);
};

class VexoItemWeapon : public VexoItem {
 public:
  TypeWeapons typeWeapons = TypeWeapons::Pistol;  // not read by any operation
  int level = 1;
  std::vector<VexoWeaponsState> weaponsStates;
  engine::Ref<VexoUiItemWeapons> currentUiWeapon;  // the cell when it is a weapon cell; run time only

  // Combat power: Damage x (Accuracy / 60), cut toward zero. A missing Damage or Accuracy stat counts
  // as 0 (so the power is 0); a result beyond the int range is clamped to it.
  int Cp() const;
  // The first stat of that type, or nullptr.
  const VexoWeaponsState* GetState(TypeStateWeapons type) const;

  std::shared_ptr<VexoItem> Clone() const override;
  // Stores the inventory and the cell, shows the icon in the cell, and when the cell is a weapon cell
  // fills it: power, level, rarity colour, stars. Throws engine::MissingReferenceError when the cell
  // has no icon image (or a weapon cell lacks one of its texts, images or stars).
  void Init(VexoInventory& inventory, VexoItemUI& ui) override;

  void Read(const engine::JsonReader& r);
};

}  // namespace vexo
