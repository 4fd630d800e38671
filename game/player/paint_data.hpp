#pragma once
// The game's shared vocabulary: paint colours, resource kinds and the paint record that flasks,
// factory stores and paintable objects hold.
#include <algorithm>
#include <cstdint>
#include <optional>
#include <string_view>

#include "engine/assets/json_reader.hpp"
#include "engine/math/vector.hpp"

namespace game {

enum class ColorType : int32_t { Green = 0, Red = 1, Brown = 2, Blue = 3, Yellow = 4, Orange = 5, Violet = 6 };

enum class ResourceType : int32_t { Strawberry = 0, Pumpkin = 1, Corn = 2, Carrot = 3, Apple = 4, Diamond = 5, Blueberry = 6 };

// "Green"... for the seven colours, "" for any other value.
std::string_view ToString(ColorType type);
std::string_view ToString(ResourceType type);
// By exact name ("Green"); nullopt for any other text.
std::optional<ColorType> ParseColorType(std::string_view name);
std::optional<ResourceType> ParseResourceType(std::string_view name);

// JSON: the enumeration's name ("Violet") or its number (6); anything else names the file and field.
void ReadJson(const engine::JsonReader& r, ColorType& out);
void ReadJson(const engine::JsonReader& r, ResourceType& out);

// A paint: its colour, capacity, the material slot it fills, and the amount (always 0..MaxPaint).
struct PaintData {
  ColorType TColor = ColorType::Green;
  float MaxPaint = 0;             // capacity
  int32_t NumMaterialFromModel = 0;  // material slot of the paintable object's renderer
  engine::Color CColor{1, 1, 1, 1};  // display colour

  float Count() const { return _count; }
  // Below 0 gives 0, above MaxPaint gives MaxPaint (NaN gives 0).
  void SetCount(float value) { _count = value > 0 ? std::max(0.0f, std::min(value, MaxPaint)) : 0.0f; }

  // JSON: {"TColor": "Red", "MaxPaint": 10, "NumMaterialFromModel": 0, "Count": 0, "CColor": [r, g, b, a]};
  // missing fields keep their defaults, "Count" is clamped as SetCount does.
  void Read(const engine::JsonReader& r);

 private:
  float _count = 0;
};

}  // namespace game
