/*
 * Tests the short text form of whole numbers with a table of values at the edges of the plain, K,
 * M and B bands.
 */
#include "sdk/foundation/vexo_format_number.hpp"

#include <limits>

#include <gtest/gtest.h>

namespace {

struct Case {
  int n;
  const char* text;
};

TEST(VexoFormatNumber, CutsOffToTheBandsDigitsAndSuffix) {
  // Digits are cut, not rounded: 1999 gives 1.99K. Three digits are kept at most and trailing
  // zeros go, so 1005 is 1K but 1010 is 1.01K. The negative inputs come out in full.
  const Case cases[] = {
      {0, "0"},           {999, "999"},          {-5000, "-5000"},       {std::numeric_limits<int>::min(), "-2147483648"},
      {1000, "1K"},       {1005, "1K"},          {1010, "1.01K"},        {1999, "1.99K"},
      {9999, "9.99K"},    {10000, "10K"},        {10999, "10.9K"},       {99999, "99.9K"},
      {100000, "100K"},   {999999, "999K"},      {1000000, "1M"},        {1234567, "1.23M"},
      {1500000, "1.5M"},  {9999999, "9.99M"},    {10000000, "10M"},      {99999999, "99.9M"},
      {100000000, "100M"}, {999999999, "999M"},  {1000000000, "1B"},     {std::numeric_limits<int>::max(), "2.14B"},
  };
  for (const Case& c : cases) EXPECT_EQ(vexo::VexoFormatNumber::FormatNumber(c.n), c.text) << c.n;
}

}  // namespace
