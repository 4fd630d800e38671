/*
 * Reduces every layer test to one single-bit check: names are first resolved to a layer number,
 * and the list forms repeat the check until the answer is settled.
 */
#include "game/core/layer_mask_extension.hpp"

#include <cstdint>

namespace game {

bool LayerMaskExtension::Includes(int mask, int value) {
  // The mask keeps the shift below 32, where it is defined: value 33 tests bit 1.
  const auto bit = std::uint32_t{1} << (static_cast<std::uint32_t>(value) & 31u);
  return (static_cast<std::uint32_t>(mask) & bit) != 0;
}

bool LayerMaskExtension::Includes(int mask, std::string_view layerName) {
  return Includes(mask, engine::LayerMask::NameToLayer(layerName));
}

bool LayerMaskExtension::Includes(engine::LayerMask layerMask, std::string_view layerName) {
  return Includes(Bits(layerMask), layerName);
}

bool LayerMaskExtension::IncludesAll(int mask, std::span<const int> values) {
  for (int value : values)
    if (!Includes(mask, value)) return false;
  return true;
}

bool LayerMaskExtension::IncludesAny(int mask, std::span<const int> values) {
  for (int value : values)
    if (Includes(mask, value)) return true;
  return false;
}

}  // namespace game
