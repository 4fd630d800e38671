/*
 * Checks the conversions between HTML colour strings, float Color and byte Color32. Parsed colours
 * go through ToColor32 before the comparison, so channels are matched in whole steps of 1/255. A
 * rejected string must return false and leave the caller's colour as it was.
 */
#include "engine/render/color_utility.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace engine {
namespace {

struct ParseCase {
  std::string text;
  Color32 expected;
};

TEST(ColorUtility, ParsesHexFormsAndNamesInStepsOf255) {
  // Short forms double each digit: in #f804 the 8 becomes 0x88 = 136 and the 4 becomes 0x44 = 68.
  // Without alpha digits the result is opaque.
  const std::vector<ParseCase> cases = {
      {"#ff8000", {255, 128, 0, 255}},  {"#FF800040", {255, 128, 0, 64}}, {"#f80", {255, 136, 0, 255}},
      {"#f804", {255, 136, 0, 68}},     {"#000000", {0, 0, 0, 255}},     {"red", {255, 0, 0, 255}},
      {"Green", {0, 128, 0, 255}},      {"grey", {128, 128, 128, 255}},  {"GRAY", {128, 128, 128, 255}},
      {"darkblue", {0, 0, 160, 255}},   {"orange", {255, 165, 0, 255}},  {"magenta", {255, 0, 255, 255}},
  };
  for (const auto& c : cases) {
    // A channel left unwritten would clamp to 255 and show up wherever another value is expected.
    Color parsed{9, 9, 9, 9};
    ASSERT_TRUE(ColorUtility::TryParseHtmlString(c.text, parsed)) << c.text;
    EXPECT_EQ(ColorUtility::ToColor32(parsed), c.expected) << c.text;
  }
  Color half;
  ASSERT_TRUE(ColorUtility::TryParseHtmlString("#80808080", half));
  EXPECT_FLOAT_EQ(half.r, 128.0f / 255.0f);
  EXPECT_FLOAT_EQ(half.a, 128.0f / 255.0f);
}

TEST(ColorUtility, RejectsEverythingElseAndLeavesTheColour) {
  for (const std::string text : {"", "#", "ff0000", "#ff00f", "#ff00000", "#gg0000", " #ff0000", "#ff0000 ",
                                 "reddish", "#fff0000000", "blue "}) {
    Color c{0.25f, 0.5f, 0.75f, 1};
    EXPECT_FALSE(ColorUtility::TryParseHtmlString(text, c)) << "'" << text << "'";
    EXPECT_EQ(c, (Color{0.25f, 0.5f, 0.75f, 1})) << text;
  }
}

TEST(ColorUtility, Color32ConversionRoundsAndClamps) {
  // 0.5 * 255 = 127.5 rounds up to 128, and 0.1 * 255 = 25.5 to 26.
  EXPECT_EQ(ColorUtility::ToColor32(Color{0.5f, 1.5f, -0.2f, 0.1f}), (Color32{128, 255, 0, 26}));
  EXPECT_EQ(ColorUtility::ToColor32(ColorUtility::ToColor(Color32{1, 2, 254, 7})), (Color32{1, 2, 254, 7}));
}

}  // namespace
}  // namespace engine
