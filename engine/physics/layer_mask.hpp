#pragma once
// A set of object layers (0-31) as a 32-bit mask, and the project's table of layer names.
//   LayerMask ground = LayerMask::GetMask({"Ground"});        // by name
//   LayerMask items = LayerMask::FromLayers({9, 10});          // by number
//   if (ground.Contains(go.Layer())) ...
// Layer names: the engine's built-in ones ("Default" 0, "TransparentFX" 1, "Ignore Raycast" 2,
// "Water" 4, "UI" 5) and whatever the game names with SetLayerName at start-up. Main thread only.
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace engine {

class LayerMask {
 public:
  static constexpr int kLayerCount = 32;

  constexpr LayerMask() = default;
  constexpr explicit LayerMask(uint32_t bits) : _bits(bits) {}

  static constexpr LayerMask Nothing() { return LayerMask(0u); }
  static constexpr LayerMask Everything() { return LayerMask(0xFFFFFFFFu); }
  // Every layer but "Ignore Raycast" (2): the default of raycasts.
  static constexpr LayerMask DefaultRaycastLayers() { return LayerMask(~(1u << 2)); }
  // Layers by number; a number outside 0..31 throws std::out_of_range.
  static LayerMask FromLayers(std::initializer_list<int> layers);
  // Layers by name; an unknown name adds nothing and is reported as a warning.
  static LayerMask GetMask(std::initializer_list<std::string_view> names);

  // The layer of a name, or -1 when no layer has that name.
  static int NameToLayer(std::string_view name);
  // The name of a layer; "" for an unnamed layer or a number outside 0..31.
  static std::string LayerToName(int layer);
  // Names a layer (0..31, else std::out_of_range); "" removes the name. Names are unique: naming a
  // second layer with a name in use throws std::invalid_argument.
  static void SetLayerName(int layer, std::string name);
  // Back to the built-in names only (tests).
  static void ResetLayerNames();

  constexpr uint32_t Value() const { return _bits; }
  // False for a layer outside 0..31.
  constexpr bool Contains(int layer) const {
    return layer >= 0 && layer < kLayerCount && (_bits & (1u << static_cast<unsigned>(layer))) != 0;
  }
  constexpr LayerMask operator|(LayerMask o) const { return LayerMask(_bits | o._bits); }
  constexpr LayerMask operator&(LayerMask o) const { return LayerMask(_bits & o._bits); }
  constexpr LayerMask operator~() const { return LayerMask(~_bits); }
  constexpr bool operator==(const LayerMask&) const = default;

 private:
  uint32_t _bits = 0;
};

}  // namespace engine
