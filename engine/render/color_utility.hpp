#pragma once
// Colour conversions and the HTML colour parse.
#include <string_view>

#include "engine/math/vector.hpp"
#include "engine/render/texture.hpp"

namespace engine {

class ColorUtility {
 public:
  // Accepts "#RGB", "#RGBA", "#RRGGBB" and "#RRGGBBAA" (hexadecimal, either case; a single digit
  // stands for itself twice, so "#f80" is "#ff8800"; alpha is full when absent) and, without "#", the
  // colour names red, cyan, blue, darkblue, lightblue, purple, yellow, lime, fuchsia, white, silver,
  // grey, gray, black, orange, brown, maroon, green, olive, navy, teal, aqua and magenta (any case).
  // Components come out in steps of 1/255. Anything else (spaces included) returns false and leaves
  // `color` unchanged.
  static bool TryParseHtmlString(std::string_view text, Color& color);

  // Each component clamped to 0..1 and rounded to the nearest of 0..255.
  static Color32 ToColor32(Color c);
  static Color ToColor(Color32 c);
};

}  // namespace engine
