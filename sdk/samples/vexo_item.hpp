#pragma once
// The base of the sample inventory's items: a data asset with an icon and a rarity. The inventory
// never holds the asset itself but a copy (Clone), which it ties to its inventory and its cell (Init).
//
// JSON: {"icons": "<sprite resource>", "rare": 0..3}. A weapon names its type: {"$type": "VexoItemWeapon"}.
#include <memory>
#include <string>

#include "engine/assets/asset.hpp"
#include "engine/assets/json_reader.hpp"
#include "engine/core/object.hpp"
#include "engine/render/sprite.hpp"

namespace vexo {

class VexoInventory;
class VexoItemUI;

enum class Rare : int { Common = 0, Rare = 1, Epic = 2, Legendary = 3 };

class VexoItem : public engine::Asset {
 public:
  std::shared_ptr<engine::Sprite> icons;
  Rare rare = Rare::Common;
  engine::Ref<VexoInventory> CurrentInventory;  // the inventory holding this copy; run time only
  engine::Ref<VexoItemUI> CurrentUi;            // the cell showing this copy; run time only

  // A new asset of the same dynamic type with the same field values.
  virtual std::shared_ptr<VexoItem> Clone() const;
  // Stores both references.
  virtual void Init(VexoInventory& inventory, VexoItemUI& ui);
  // Moves this copy's cell to child position `index` under its parent (the last position when
  // `index` is past the end). Throws engine::MissingReferenceError when the cell is gone.
  virtual void SetSiblingIndex(int index);

  void Read(const engine::JsonReader& r);
};

// Reads an enumeration stored as its integer value and refuses a number that names none of its
// values (`last` is the highest), so a bad asset names its file and field.
template <class E>
void ReadEnumField(const engine::JsonReader& r, std::string_view key, E& out, E last) {
  if (!r.Has(key)) return;
  int raw = 0;
  r.Field(key, raw);
  if (raw < 0 || raw > static_cast<int>(last))
    r.Member(key).Fail("expected 0.." + std::to_string(static_cast<int>(last)) + ", got " + std::to_string(raw));
  out = static_cast<E>(raw);
}

}  // namespace vexo
