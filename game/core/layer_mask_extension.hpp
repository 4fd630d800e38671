#pragma once
// Layer-mask tests on engine::LayerMask and on plain 32-bit masks.
//   if (LayerMaskExtension::Includes(_triggerLayers, other.GetGameObject().Layer())) ...
// Every test shifts 1 left by the low five bits of the layer number, so layer -1 (what
// LayerMask::NameToLayer gives for an unknown name) tests bit 31. Main thread only (names).
#include <initializer_list>
#include <span>
#include <string_view>

#include "engine/physics/layer_mask.hpp"

namespace game {

class LayerMaskExtension {
 public:
  static bool Includes(engine::LayerMask layerMask, int value) { return Includes(Bits(layerMask), value); }
  static bool Includes(int mask, int value);
  static bool Includes(int mask, std::string_view layerName);
  static bool Includes(engine::LayerMask layerMask, std::string_view layerName);

  // True for an empty list; stops at the first missing layer.
  static bool IncludesAll(int mask, std::span<const int> values);
  static bool IncludesAll(int mask, std::initializer_list<int> values) {
    return IncludesAll(mask, std::span<const int>(values.begin(), values.size()));
  }
  static bool IncludesAll(engine::LayerMask layerMask, std::span<const int> values) {
    return IncludesAll(Bits(layerMask), values);
  }
  static bool IncludesAll(engine::LayerMask layerMask, std::initializer_list<int> values) {
    return IncludesAll(Bits(layerMask), values);
  }
  // False for an empty list; stops at the first hit.
  static bool IncludesAny(int mask, std::span<const int> values);
  static bool IncludesAny(int mask, std::initializer_list<int> values) {
    return IncludesAny(mask, std::span<const int>(values.begin(), values.size()));
  }
  static bool IncludesAny(engine::LayerMask layerMask, std::span<const int> values) {
    return IncludesAny(Bits(layerMask), values);
  }
  static bool IncludesAny(engine::LayerMask layerMask, std::initializer_list<int> values) {
    return IncludesAny(Bits(layerMask), values);
  }

  // The complement of every bit.
  static int Inverse(int mask) { return ~mask; }
  static engine::LayerMask Inverse(engine::LayerMask layerMask) { return ~layerMask; }
  // The union.
  static int Combined(int mask, int other) { return mask | other; }
  static engine::LayerMask Combined(engine::LayerMask layerMask, engine::LayerMask other) {
    return layerMask | other;
  }

 private:
  static int Bits(engine::LayerMask layerMask) { return static_cast<int>(layerMask.Value()); }
};

}  // namespace game
