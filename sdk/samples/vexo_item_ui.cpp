/*
 * Passes an item's icon to the cell's image, maps a rarity to its colour and stores the owning
 * inventory, which a deriving cell can use when pressed.
 */
#include "sdk/samples/vexo_item_ui.hpp"

#include <utility>

#include "sdk/samples/vexo_inventory.hpp"

namespace vexo {

VexoArgumentOutOfRange::VexoArgumentOutOfRange(std::string paramName, long long actualValue)
    : std::out_of_range("Specified argument was out of the range of valid values. (Parameter '" + paramName +
                        "')\nActual value was " + std::to_string(actualValue) + "."),
      _paramName(std::move(paramName)),
      _actualValue(actualValue) {}

void VexoItemUI::SetIcons(std::shared_ptr<engine::Sprite> sprite) { icons->SetSprite(std::move(sprite)); }

engine::Color VexoItemUI::GetColorRare(Rare rare) {
  switch (rare) {
    case Rare::Common: return {0.49f, 0.54f, 0.57f, 1};
    case Rare::Rare: return {0.10f, 0.24f, 0.53f, 1};
    case Rare::Epic: return {0.35f, 0.07f, 0.55f, 1};
    case Rare::Legendary: return {0.57f, 0.19f, 0.51f, 1};
  }
  // Outside the switch, so it is reached just by a number cast to Rare that names no value, such
  // as 4; the message then carries that 4.
  throw VexoArgumentOutOfRange("rare", static_cast<int>(rare));
}

void VexoItemUI::Init(VexoInventory& inventory) { CurrentInventory = &inventory; }

}  // namespace vexo
