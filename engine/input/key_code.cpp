/*
 * Turns key values into names and back. KeyCodeName looks in a table of single keys, then in three
 * runs of consecutive values: letters, digits and function keys. ParseKeyCode has no table of its
 * own but tries KeyCodeName on one value after another, so a key added to the name tables can be
 * parsed too.
 */
#include "engine/input/key_code.hpp"

#include <array>

namespace engine {
namespace {

struct NamedKey {
  KeyCode key;
  std::string_view name;
};

// The size must match the entries: one too many does not compile, and a missing one leaves a slot
// of KeyCode::None with an empty name.
constexpr std::array<NamedKey, 16> kSpecialKeys = {{
    {KeyCode::Backspace, "Backspace"},
    {KeyCode::Tab, "Tab"},
    {KeyCode::Return, "Return"},
    {KeyCode::Escape, "Escape"},
    {KeyCode::Space, "Space"},
    {KeyCode::Delete, "Delete"},
    {KeyCode::UpArrow, "UpArrow"},
    {KeyCode::DownArrow, "DownArrow"},
    {KeyCode::RightArrow, "RightArrow"},
    {KeyCode::LeftArrow, "LeftArrow"},
    {KeyCode::RightShift, "RightShift"},
    {KeyCode::LeftShift, "LeftShift"},
    {KeyCode::RightControl, "RightControl"},
    {KeyCode::LeftControl, "LeftControl"},
    {KeyCode::RightAlt, "RightAlt"},
    {KeyCode::LeftAlt, "LeftAlt"},
}};

constexpr std::array<std::string_view, 26> kLetters = {"A", "B", "C", "D", "E", "F", "G", "H", "I",
                                                       "J", "K", "L", "M", "N", "O", "P", "Q", "R",
                                                       "S", "T", "U", "V", "W", "X", "Y", "Z"};
constexpr std::array<std::string_view, 10> kDigits = {"Alpha0", "Alpha1", "Alpha2", "Alpha3", "Alpha4",
                                                      "Alpha5", "Alpha6", "Alpha7", "Alpha8", "Alpha9"};
constexpr std::array<std::string_view, 12> kFunctionKeys = {"F1", "F2", "F3", "F4",  "F5",  "F6",
                                                            "F7", "F8", "F9", "F10", "F11", "F12"};

// The names must follow the enum without gaps: KeyCode::C is 99, less 97 gives index 2, "C". An
// empty result sends KeyCodeName on to the next run.
template <size_t N>
std::string_view FromRange(int value, int first, const std::array<std::string_view, N>& names) {
  int index = value - first;
  if (index < 0 || index >= static_cast<int>(N)) return {};
  return names[static_cast<size_t>(index)];
}

}  // namespace

std::string_view KeyCodeName(KeyCode key) {
  for (const auto& k : kSpecialKeys)
    if (k.key == key) return k.name;
  int v = static_cast<int>(key);
  if (auto n = FromRange(v, static_cast<int>(KeyCode::A), kLetters); !n.empty()) return n;
  if (auto n = FromRange(v, static_cast<int>(KeyCode::Alpha0), kDigits); !n.empty()) return n;
  return FromRange(v, static_cast<int>(KeyCode::F1), kFunctionKeys);
}

std::optional<KeyCode> ParseKeyCode(std::string_view name) {
  // Values that are no key have an empty name, so without this test an empty input would match
  // value 1.
  if (name.empty()) return std::nullopt;
  for (int v = 1; v < kKeyCodeLimit; ++v)
    if (KeyCodeName(static_cast<KeyCode>(v)) == name) return static_cast<KeyCode>(v);
  return std::nullopt;
}

}  // namespace engine
