#pragma once
// Short number text for counters: 1999 -> "1.99K", 1234567 -> "1.23M", 2147483647 -> "2.14B".
#include <string>

namespace vexo {

class VexoFormatNumber {
 public:
  // Below 1,000 (negatives too) the plain number. Otherwise the number in thousands (K),
  // millions (M) or billions (B), cut off (never rounded up) to three significant digits at most:
  //   1,000..9,999 and 1,000,000..9,999,999 and 1,000,000,000 and above: up to 2 decimals
  //   10,000..99,999 and 10,000,000..99,999,999: up to 1 decimal
  //   100,000..999,999 and 100,000,000..999,999,999: no decimals
  // Trailing zero decimals and a lone point are dropped; the decimal separator is ".".
  static std::string FormatNumber(int n);
};

}  // namespace vexo
