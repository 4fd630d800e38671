#pragma once
// Keyboard keys. Values follow ASCII where a key has a character (letters lower-case), so logs and
// scripts stay readable. The Android back button arrives as Escape.
#include <optional>
#include <string_view>

namespace engine {

// clang-format off
enum class KeyCode : int {
  None = 0,
  Backspace = 8,
  Tab = 9,
  Return = 13,
  Escape = 27,
  Space = 32,
  Alpha0 = 48, Alpha1, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9,
  A = 97, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
  Delete = 127,
  UpArrow = 273, DownArrow, RightArrow, LeftArrow,
  F1 = 282, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
  RightShift = 303, LeftShift, RightControl, LeftControl, RightAlt, LeftAlt,
};
// clang-format on

inline constexpr int kKeyCodeLimit = 512;  // every KeyCode value is below this

// "Escape", "A", "Alpha0", "UpArrow"...; empty for a value that is no key.
std::string_view KeyCodeName(KeyCode key);
// The inverse of KeyCodeName (exact names); nullopt for an unknown name.
std::optional<KeyCode> ParseKeyCode(std::string_view name);

}  // namespace engine
