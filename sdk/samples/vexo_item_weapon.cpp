/*
 * Turns a weapon's stat list into display text and a combat power, and fills the cell that shows
 * the weapon. Init is where it comes together: it stores the references, sets the icon, then
 * computes the power through Cp, which looks up its two stats with GetState.
 */
#include "sdk/samples/vexo_item_weapon.hpp"

#include <cmath>
#include <limits>

#include <fmt/format.h>

#include "sdk/samples/vexo_inventory.hpp"
#include "sdk/samples/vexo_item_ui.hpp"
#include "sdk/samples/vexo_ui_item_weapons.hpp"

namespace vexo {

std::string VexoWeaponsState::GetTextData() const {
  // Negative zero compares equal to 0 as well, so it also gives "-" without prefix or suffix.
  if (valueState == 0) return "-";
  // A float times 10 is exact in a double, so the rounding sees the stored value, not a neighbour.
  double tenths = std::round(static_cast<double>(valueState) * 10.0);
  std::string number = fmt::format("{:.1f}", tenths / 10.0);
  // Keeps the sign of a value that rounds to zero: -0.04 gives -0.4 tenths, rounded to -0, and the
  // text is "-0.0". The test of the first character prevents a second sign.
  if (std::signbit(valueState) && number.front() != '-') number.insert(number.begin(), '-');
  return prefix + number + suffix;
}

void VexoWeaponsState::Read(const engine::JsonReader& r) {
  ReadEnumField(r, "typeStateWeapons", typeStateWeapons, TypeStateWeapons::ExplosionRadius);
  r.Field("valueState", valueState);
  r.Field("iconsState", iconsState);
  r.Field("prefix", prefix);
  r.Field("suffix", suffix);
}

int VexoItemWeapon::Cp() const {
  const VexoWeaponsState* damage = GetState(TypeStateWeapons::Damage);
  const VexoWeaponsState* accuracy = GetState(TypeStateWeapons::Accuracy);
  if (damage == nullptr || accuracy == nullptr) return 0;
  // Accuracy 60 leaves the damage as it is: damage 30 with accuracy 90 gives 30 x 1.5 = 45.
  float power = damage->valueState * (accuracy->valueState / 60.0f);
  // NaN would fail both range tests below and reach the cast, which has no defined result for it.
  if (std::isnan(power)) return 0;
  // Cut toward zero, inside the int range (a float outside it has no int to become).
  if (power >= 2147483647.0f) return std::numeric_limits<int>::max();
  if (power <= -2147483648.0f) return std::numeric_limits<int>::min();
  return static_cast<int>(power);
}

const VexoWeaponsState* VexoItemWeapon::GetState(TypeStateWeapons type) const {
  for (const VexoWeaponsState& state : weaponsStates)
    if (state.typeStateWeapons == type) return &state;
  return nullptr;
}

std::shared_ptr<VexoItem> VexoItemWeapon::Clone() const { return engine::InstantiateAsset(*this); }

void VexoItemWeapon::Init(VexoInventory& inventory, VexoItemUI& ui) {
  CurrentInventory = &inventory;
  CurrentUi = &ui;
  // Any other kind of cell gives null here, so it gets its icon but skips the weapon fields below.
  currentUiWeapon = dynamic_cast<VexoUiItemWeapons*>(&ui);
  ui.icons->SetSprite(icons);
  if (VexoUiItemWeapons* cell = currentUiWeapon.TryGet()) {
    cell->SetCp(Cp());
    cell->SetLevelValue(level);
    cell->SetColorRare(rare);
    cell->SetCountStars(static_cast<int>(rare));
  }
}

void VexoItemWeapon::Read(const engine::JsonReader& r) {
  VexoItem::Read(r);
  ReadEnumField(r, "typeWeapons", typeWeapons, TypeWeapons::SniperRifle);
  r.Field("level", level);
  r.Field("weaponsStates", weaponsStates);
}

}  // namespace vexo
