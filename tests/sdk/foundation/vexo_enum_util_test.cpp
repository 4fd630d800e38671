/*
 * Tests turning text into enum values by name, by number or as a comma-separated flag list,
 * through one parse that warns and falls back and two try forms that stay silent. The test enums
 * get their names from EnumNames specialisations, which have to be declared before the parser is
 * used with these types. Where warnings matter, a capture sink replaces the log sinks.
 */
#include "sdk/foundation/vexo_enum_util.hpp"

#include <cstdint>
#include <memory>

#include <gtest/gtest.h>

#include "engine/log/sinks.hpp"

namespace test_enums {
// The uint8_t base sets the range of numbers that parsing accepts: "255" passes, while "256" and
// "-1" are refused.
enum class Crop : std::uint8_t { None = 0, Wheat = 1, Corn = 2, Carrot = 4 };
// Low is negative and listed first while Mid is zero, so this enum covers signed numbers and shows
// that the fallback is the value 0, not the first name.
enum Level { Low = -1, Mid = 0, High = 1 };
}  // namespace test_enums

template <>
struct vexo::EnumNames<test_enums::Crop> {
  static constexpr vexo::EnumName<test_enums::Crop> names[] = {{"None", test_enums::Crop::None},
                                                               {"Wheat", test_enums::Crop::Wheat},
                                                               {"Corn", test_enums::Crop::Corn},
                                                               {"Carrot", test_enums::Crop::Carrot}};
};

template <>
struct vexo::EnumNames<test_enums::Level> {
  static constexpr vexo::EnumName<test_enums::Level> names[] = {
      {"Low", test_enums::Low}, {"Mid", test_enums::Mid}, {"High", test_enums::High}};
};

namespace {

using test_enums::Crop;
using test_enums::Level;
using vexo::VexoEnumUtil;

struct Accepted {
  const char* text;
  Crop value;
};

TEST(VexoEnumUtil, ReadsNamesInAnyCaseNumbersAndFlagLists) {
  // Flags are combined with OR, not added: "Wheat, Carrot" is 1 | 4 = 5, and "wheat,corn,corn" is
  // 1 | 2 | 2 = 3 where a sum would give 5. A number needs no matching name, so 8 is accepted.
  const Accepted cases[] = {
      {"Wheat", Crop::Wheat},          {"corn", Crop::Corn},      {"  CARROT ", Crop::Carrot},
      {"2", Crop::Corn},               {"+4", Crop::Carrot},      {"8", static_cast<Crop>(8)},
      {"Wheat, Carrot", static_cast<Crop>(5)}, {"wheat,corn,corn", static_cast<Crop>(3)}, {"255", static_cast<Crop>(255)},
  };
  for (const Accepted& c : cases) {
    Crop result = Crop::None;
    EXPECT_TRUE(VexoEnumUtil::TryParseEnum(c.text, result)) << c.text;
    EXPECT_EQ(result, c.value) << c.text;
    EXPECT_TRUE(VexoEnumUtil::CanBeParsedToEnum<Crop>(c.text)) << c.text;
  }
  EXPECT_EQ(VexoEnumUtil::ParseEnum<Level>("-1"), Level::Low);
  EXPECT_EQ(VexoEnumUtil::ParseEnum<Level>("high"), Level::High);
}

TEST(VexoEnumUtil, RefusesOtherTextsWithTheDefaultValue) {
  const char* refused[] = {"", "   ", "Potato", "Wheat,", ",Wheat", "Wheat,,Corn", "256", "-1", "2x", "Whea t", "0x2"};
  for (const char* text : refused) {
    // Starts at something other than the default, so the check shows that a failed parse
    // overwrites the output and does not leave it as it was.
    Crop result = Crop::Carrot;
    EXPECT_FALSE(VexoEnumUtil::TryParseEnum(text, result)) << text;
    EXPECT_EQ(result, Crop{}) << text;
    EXPECT_FALSE(VexoEnumUtil::CanBeParsedToEnum<Crop>(text)) << text;
  }
}

class EnumWarnings : public ::testing::Test {
 protected:
  // With the capture sink as the only one, the compared messages are all that was logged. The
  // sinks are static state, so TearDown has to put the defaults back for other tests.
  void SetUp() override { engine::Log::SetSinks({_capture}); }
  void TearDown() override { engine::Log::ResetSinks(); }
  std::shared_ptr<engine::CaptureSink> _capture = std::make_shared<engine::CaptureSink>();
};

TEST_F(EnumWarnings, ParseEnumWarnsWithTheReasonAndGivesTheDefaultValue) {
  EXPECT_EQ(VexoEnumUtil::ParseEnum<Crop>("Potato"), Crop::None);
  EXPECT_EQ(VexoEnumUtil::ParseEnum<Level>(""), Level::Mid);
  EXPECT_EQ(_capture->Messages(engine::LogType::Warning),
            (std::vector<std::string>{"Enum Parsing failed: Requested value 'Potato' was not found.",
                                      "Enum Parsing failed: Must specify valid information for parsing in the string."}));
}

TEST_F(EnumWarnings, SuccessAndTheTryFormsWriteNothing) {
  Crop result{};
  EXPECT_EQ(VexoEnumUtil::ParseEnum<Crop>("Corn"), Crop::Corn);
  EXPECT_FALSE(VexoEnumUtil::TryParseEnum("Potato", result));
  EXPECT_FALSE(VexoEnumUtil::CanBeParsedToEnum<Crop>("Potato"));
  EXPECT_TRUE(_capture->Entries().empty());
}

}  // namespace
