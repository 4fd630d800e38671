#include "sdk/foundation/vexo_format_number.hpp"

#include <cstdint>

#include <fmt/format.h>

namespace vexo {
namespace {

struct Band {
  std::int64_t lowest;    // first n of the band
  std::int64_t subtract;  // half a unit of the last shown digit: turns rounding into cutting off
  std::int64_t divisor;   // 1,000 / 1,000,000 / 1,000,000,000
  int decimals;           // most decimals shown
  char suffix;
};

// Highest band first.
constexpr Band kBands[] = {
    {1'000'000'000, 5'000'000, 1'000'000'000, 2, 'B'},
    {100'000'000, 500'000, 1'000'000, 0, 'M'},
    {10'000'000, 50'000, 1'000'000, 1, 'M'},
    {1'000'000, 5'000, 1'000'000, 2, 'M'},
    {100'000, 500, 1'000, 0, 'K'},
    {10'000, 50, 1'000, 1, 'K'},
    {1'000, 5, 1'000, 2, 'K'},
};

// (value / divisor) rounded half away from zero to `decimals` places, trailing zeros dropped.
std::string ScaledText(std::int64_t value, std::int64_t divisor, int decimals) {
  std::int64_t unit = 1;
  for (int i = 0; i < decimals; ++i) unit *= 10;
  const std::int64_t scaled = value * unit;  // value is positive here
  std::int64_t shown = scaled / divisor;
  if ((scaled % divisor) * 2 >= divisor) ++shown;
  std::int64_t whole = shown / unit;
  std::int64_t fraction = shown % unit;
  int digits = decimals;
  while (digits > 0 && fraction % 10 == 0) {
    fraction /= 10;
    --digits;
  }
  if (digits == 0) return fmt::format("{}", whole);
  return fmt::format("{}.{:0{}}", whole, fraction, digits);
}

}  // namespace

std::string VexoFormatNumber::FormatNumber(int n) {
  for (const Band& band : kBands) {
    if (n >= band.lowest) {
      return ScaledText(n - band.subtract, band.divisor, band.decimals) + band.suffix;
    }
  }
  return fmt::format("{}", n);
}

}  // namespace vexo
