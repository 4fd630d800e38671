/*
 * Parses HTML colour text into a Color and converts between float colours and byte colours. Text
 * starting with "#" goes to the hexadecimal parser and other text to the name table; both paths
 * give one packed number with red in the top byte and alpha in the lowest, which is split into
 * floats at the end. Nothing here keeps state between calls.
 */
#include "engine/render/color_utility.hpp"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>

namespace engine {
namespace {

struct NamedColor {
  std::string_view name;
  uint32_t rgba;
};

// Names must be lower case here, because the lookup lowers the input before comparing.
constexpr std::array<NamedColor, 23> kNamed{{
    {"red", 0xff0000ff},      {"cyan", 0x00ffffff},    {"blue", 0x0000ffff},   {"darkblue", 0x0000a0ff},
    {"lightblue", 0xadd8e6ff}, {"purple", 0x800080ff},  {"yellow", 0xffff00ff}, {"lime", 0x00ff00ff},
    {"fuchsia", 0xff00ffff},  {"white", 0xffffffff},   {"silver", 0xc0c0c0ff}, {"grey", 0x808080ff},
    {"gray", 0x808080ff},     {"black", 0x000000ff},   {"orange", 0xffa500ff}, {"brown", 0xa52a2aff},
    {"maroon", 0x800000ff},   {"green", 0x008000ff},   {"olive", 0x808000ff},  {"navy", 0x000080ff},
    {"teal", 0x008080ff},     {"aqua", 0x00ffffff},    {"magenta", 0xff00ffff},
}};

std::optional<uint32_t> HexDigit(char c) {
  if (c >= '0' && c <= '9') return static_cast<uint32_t>(c - '0');
  if (c >= 'a' && c <= 'f') return static_cast<uint32_t>(c - 'a' + 10);
  if (c >= 'A' && c <= 'F') return static_cast<uint32_t>(c - 'A' + 10);
  return std::nullopt;
}

// "#" already stripped; 3, 4, 6 or 8 digits.
std::optional<uint32_t> ParseHex(std::string_view digits) {
  const size_t n = digits.size();
  if (n != 3 && n != 4 && n != 6 && n != 8) return std::nullopt;
  const bool shortForm = n <= 4;
  const size_t channels = shortForm ? n : n / 2;
  uint32_t rgba = 0;
  // Runs for all four channels even when the text has three, so that alpha gets its default.
  for (size_t c = 0; c < 4; ++c) {
    uint32_t value = 0xff;  // alpha when absent
    if (c < channels) {
      if (shortForm) {
        auto d = HexDigit(digits[c]);
        if (!d) return std::nullopt;
        value = *d * 17;  // 0xf -> 0xff
      } else {
        auto hi = HexDigit(digits[2 * c]);
        auto lo = HexDigit(digits[2 * c + 1]);
        if (!hi || !lo) return std::nullopt;
        value = *hi * 16 + *lo;
      }
    }
    // Red comes first and is pushed up by the later channels: "#f80" yields ff, 88, 00 and the
    // default ff, packed as 0xff8800ff.
    rgba = (rgba << 8) | value;
  }
  return rgba;
}

float Channel(uint32_t rgba, int shift) { return static_cast<float>((rgba >> shift) & 0xffu) / 255.0f; }

uint8_t ToByte(float v) {
  if (!(v > 0)) return 0;  // NaN too
  if (v >= 1) return 255;
  // Only values strictly between 0 and 1 get here, so the result fits a byte; 0.5 becomes 127.5
  // and rounds to 128.
  return static_cast<uint8_t>(std::lround(v * 255.0f));
}

}  // namespace

bool ColorUtility::TryParseHtmlString(std::string_view text, Color& color) {
  std::optional<uint32_t> rgba;
  if (!text.empty() && text.front() == '#') {
    rgba = ParseHex(text.substr(1));
  } else {
    std::string lower(text);
    // The cast to unsigned char matters: std::tolower is undefined for negative values, which a
    // plain char can hold for bytes beyond ASCII.
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); });
    for (const auto& named : kNamed)
      if (named.name == lower) rgba = named.rgba;
  }
  // Both kinds of failure leave here, before the output is touched.
  if (!rgba) return false;
  color = Color{Channel(*rgba, 24), Channel(*rgba, 16), Channel(*rgba, 8), Channel(*rgba, 0)};
  return true;
}

Color32 ColorUtility::ToColor32(Color c) { return Color32{ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)}; }

// ToColor32 rounds to the nearest byte, so a Color32 converted here and back comes out unchanged.
Color ColorUtility::ToColor(Color32 c) {
  return Color{static_cast<float>(c.r) / 255.0f, static_cast<float>(c.g) / 255.0f, static_cast<float>(c.b) / 255.0f,
               static_cast<float>(c.a) / 255.0f};
}

}  // namespace engine
