/*
 * Converts colours and resource kinds between enum values, names and JSON, and reads a paint
 * record from JSON. Both directions use the same two name tables, in which a name's index is its
 * enum value.
 */
#include "game/player/paint_data.hpp"

#include <array>
#include <string>

namespace game {
namespace {

// The order must match ColorType, and that of the next table ResourceType: "Blue" at index 3 is
// ColorType::Blue. A new value also needs the size 7 and the range checks below changed.
constexpr std::array<std::string_view, 7> kColorNames{"Green", "Red", "Brown", "Blue", "Yellow", "Orange", "Violet"};
constexpr std::array<std::string_view, 7> kResourceNames{"Strawberry", "Pumpkin", "Corn",     "Carrot",
                                                         "Apple",      "Diamond", "Blueberry"};

std::string_view NameOf(const std::array<std::string_view, 7>& names, int32_t value) {
  return value >= 0 && value < 7 ? names[static_cast<size_t>(value)] : std::string_view{};
}

// The comparison is case-sensitive, so "green" isn't found.
std::optional<int32_t> IndexOf(const std::array<std::string_view, 7>& names, std::string_view name) {
  for (size_t i = 0; i < names.size(); ++i)
    if (names[i] == name) return static_cast<int32_t>(i);
  return std::nullopt;
}

template <class E>
void ReadEnum(const engine::JsonReader& r, const std::array<std::string_view, 7>& names, const char* typeName, E& out) {
  const nlohmann::json& j = r.Value();
  if (j.is_string()) {
    auto index = IndexOf(names, j.get<std::string>());
    // The next line dereferences index, so this relies on Fail not returning.
    if (!index) r.Fail("unknown " + std::string(typeName) + " '" + j.get<std::string>() + "'");
    out = static_cast<E>(*index);
    return;
  }
  int32_t raw = 0;
  r.Read(raw);  // an integer, or an error naming the field
  // Checked before the cast, so that no number without an enumerator gets into the enum.
  if (raw < 0 || raw >= 7) r.Fail(std::string(typeName) + " " + std::to_string(raw) + " is out of range 0..6");
  out = static_cast<E>(raw);
}

}  // namespace

std::string_view ToString(ColorType type) { return NameOf(kColorNames, static_cast<int32_t>(type)); }
std::string_view ToString(ResourceType type) { return NameOf(kResourceNames, static_cast<int32_t>(type)); }

std::optional<ColorType> ParseColorType(std::string_view name) {
  auto i = IndexOf(kColorNames, name);
  return i ? std::optional<ColorType>(static_cast<ColorType>(*i)) : std::nullopt;
}
std::optional<ResourceType> ParseResourceType(std::string_view name) {
  auto i = IndexOf(kResourceNames, name);
  return i ? std::optional<ResourceType>(static_cast<ResourceType>(*i)) : std::nullopt;
}

void PaintData::Read(const engine::JsonReader& r) {
  r.Field("TColor", TColor);
  // Has to be read before "Count", because SetCount clamps to MaxPaint. With the default capacity
  // of 0, a count of 5 would be stored as 0.
  r.Field("MaxPaint", MaxPaint);
  r.Field("NumMaterialFromModel", NumMaterialFromModel);
  // Starts from the present colour, and CColor is assigned only when the field was read, so an
  // absent field changes nothing.
  std::array<float, 4> colour{CColor.r, CColor.g, CColor.b, CColor.a};
  if (r.Field("CColor", colour)) CColor = {colour[0], colour[1], colour[2], colour[3]};
  float count = _count;
  if (r.Field("Count", count)) SetCount(count);
}

void ReadJson(const engine::JsonReader& r, ColorType& out) { ReadEnum(r, kColorNames, "ColorType", out); }
void ReadJson(const engine::JsonReader& r, ResourceType& out) { ReadEnum(r, kResourceNames, "ResourceType", out); }

}  // namespace game
