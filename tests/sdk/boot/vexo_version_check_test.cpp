/*
 * Checks, from tables of version texts, how a version is split at its dots into signed integers
 * and how two versions compare. A part that is absent or is not a number counts as 0, so malformed
 * text still yields a version that can be ordered.
 */
#include "sdk/boot/vexo_version_check.hpp"

#include <gtest/gtest.h>

#include <string>

namespace vexo {
namespace {

using Check = VexoVersionCheck;

TEST(VexoVersionCheckTest, PartsOfAVersionText) {
  struct Case {
    std::string text;
    int index;
    int part;
  };
  // Suffixes such as f1 or p1 are dropped, so 1.2.3f1 gives 3, but 2A gives 0. Spaces around a
  // number and one sign are accepted. A value beyond int gives 0 instead of wrapping or clamping:
  // 2147483647 is kept, 2147483648 is not. The last row passes a length so that the string keeps
  // its embedded null character.
  const Case cases[] = {
      {"1.2.3", 0, 1},       {"1.2.3", 2, 3},         {"1.2.3f1", 2, 3},     {"2.0b4", 1, 0},
      {"2.0b4", 2, 0},       {"3", 2, 0},             {"abc", 0, 0},         {"f1.2", 0, 0},
      {"1..3", 1, 0},        {"1..3", 2, 3},          {" 7 .+8. -9", 0, 7},  {" 7 .+8. -9", 1, 8},
      {" 7 .+8. -9", 2, -9}, {"1.x.3", 1, 0},         {"", 0, 0},            {".", 1, 0},
      {"1.2.3.4", 3, 4},     {"1.2.3", 3, 0},         {"1.2.3", -1, 0},      {"2147483647", 0, 2147483647},
      {"-2147483648", 0, -2147483647 - 1},            {"2147483648", 0, 0},  {"99999999999999999999", 0, 0},
      {"--5", 0, 0},         {"+-5", 0, 0},           {"- 5", 0, 0},         {"5-", 0, 0},
      {"1.2.3p1", 2, 3},     {"1.2A.3", 1, 0},        {std::string("1\0.2", 4), 1, 2},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Check::PartialVersion(c.text, c.index), c.part) << '"' << c.text << "\" part " << c.index;
  EXPECT_EQ(Check::Parse("4.5.6a"), (Check::Version{4, 5, 6}));
  EXPECT_EQ(Check::MajorVersion("4.5.6"), 4);
  EXPECT_EQ(Check::MinorVersion("4.5.6"), 5);
  EXPECT_EQ(Check::PatchVersion("4.5.6"), 6);
}

TEST(VexoVersionCheckTest, OrderingComparesPartsNumericallyAndSigned) {
  struct Case {
    const char* a;
    const char* b;
    bool less;
    bool equal;
  };
  // Compared as text, 1.10.0 would sort before 1.9.9; as numbers, 10 beats 9 in the second part.
  // The word garbage parses as 0.0.0 and so falls below 0.0.1.
  const Case cases[] = {
      {"1.9.9", "1.10.0", true, false}, {"1.10.0", "1.9.9", false, false}, {"1.2", "1.2.0", false, true},
      {"1.2.x", "1.2.0", false, true},  {"1.9.5f1", "1.9.5", false, true}, {"-1.0.0", "0.0.0", true, false},
      {"2.0.0", "1.99.99", false, false}, {"", "0.0.0", false, true},       {"garbage", "0.0.1", true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.a) + " vs " + c.b);
    EXPECT_EQ(Check::LessThan(c.a, c.b), c.less);
    EXPECT_EQ(Check::Equal(c.a, c.b), c.equal);
    // The two flags of a row determine all five relations, so the operators are also checked
    // against each other.
    EXPECT_EQ(Check::LessThanOrEqual(c.a, c.b), c.less || c.equal);
    EXPECT_EQ(Check::GreaterThan(c.a, c.b), !c.less && !c.equal);
    EXPECT_EQ(Check::GreaterThanOrEqual(c.a, c.b), !c.less);
  }
}

}  // namespace
}  // namespace vexo
