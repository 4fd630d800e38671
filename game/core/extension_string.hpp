#pragma once
// Compact number text for counters: 999 -> "999", 1999 -> "1.99K", 1234567 -> "1.23M".
// The same text as the SDK's VexoFormatNumber::FormatNumber (cut off, never rounded up).
#include <string>

#include "sdk/foundation/vexo_format_number.hpp"

namespace game {

class ExtensionString {
 public:
  static std::string FormatNumber(int n) { return vexo::VexoFormatNumber::FormatNumber(n); }
};

}  // namespace game
