/*
 * Reads a font nested in another asset's JSON and checks the values, a null font and the error for
 * a wrong type. Parsed JSON goes through JsonReader, which calls the asset's Read and fills its
 * fields.
 */
#include "engine/ui/font.hpp"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/assets/resources.hpp"

namespace engine {
namespace {

struct Styled : Asset {
  std::shared_ptr<Font> font;
  void Read(const JsonReader& r) { r.Field("font", font); }
};

TEST(Font, IsReadInPlaceWithItsNameAndFamilyAndMayBeNull) {
  auto json = nlohmann::json::parse(R"({"font": {"name": "Main", "family": "Roboto"}})");
  Styled styled;
  JsonReader(json, "Styled.json").Read(styled);
  ASSERT_NE(styled.font, nullptr);
  EXPECT_EQ(styled.font->name, "Main");
  EXPECT_EQ(styled.font->family, "Roboto");

  auto none = nlohmann::json::parse(R"({"font": null})");
  // The same object is read again, so null has to clear the font set before.
  JsonReader(none, "Styled.json").Read(styled);
  EXPECT_EQ(styled.font, nullptr);
}

TEST(Font, AFamilyOfTheWrongTypeNamesFileAndField) {
  auto json = nlohmann::json::parse(R"({"font": {"family": 12}})");
  Styled styled;
  try {
    JsonReader(json, "Styled.json").Read(styled);
    FAIL() << "expected AssetFormatError";
  } catch (const AssetFormatError& e) {
    EXPECT_EQ(e.File(), "Styled.json");
    // The path joins the outer and inner field names with a dot.
    EXPECT_EQ(e.Field(), "font.family");
  }
}

}  // namespace
}  // namespace engine
