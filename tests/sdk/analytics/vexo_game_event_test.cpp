/*
 * Checks the event record, its parameter map and the typed reads from it. A record holds its kinds
 * as plain values and its map by shared pointer, so copies part ways in their kinds but see each
 * other's parameters. The map keeps insertion order and refuses duplicate keys on Add, while Set
 * replaces in place. TryGetParam tells three cases apart: a missing map and an unsuitable kind
 * throw, and an absent key gives the default of the requested type.
 */
#include "sdk/analytics/vexo_game_event.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace vexo {
namespace {

// The map's object wrapper uses this ToString for its text form, which is how "Reward(5)" comes
// out below.
struct Reward {
  int coins = 0;
  std::string ToString() const { return "Reward(" + std::to_string(coins) + ")"; }
};
// Has no members because it serves merely as a second object type that a stored Reward must not be
// read as.
struct Product {};

// Holds one entry per stored kind for the reading tests. The text is "7" on purpose for them: it
// looks like a number, so refusing it as an integer shows that texts are not parsed.
VexoGameEvent WithParams() {
  VexoGameEvent e;
  e.EventParams = std::make_shared<VexoEventParams>(VexoEventParams{
      {"text", std::string("7")},
      {"int", int32_t{42}},
      {"float", 1.5f},
      {"null", nullptr},
      {"adError", VexoAnalyticsAdErrorType::NoFill},
      {"severity", VexoAnalyticsLogEventType::Critical},
      {"reward", MakeObjectParam(std::make_shared<Reward>(Reward{5}))},
  });
  return e;
}

TEST(VexoGameEvent, NewRecordHasEveryKindUnsetAndNoMap) {
  VexoGameEvent e;
  EXPECT_EQ(e.VexoAnalyticsEventType, VexoAnalyticsEventType::Undefined);
  EXPECT_EQ(e.VexoAnalyticsApplicationEventType, VexoAnalyticsApplicationEventType::Undefined);
  EXPECT_EQ(e.EventType, VexoAnalyticsGameEventType::Undefined);
  EXPECT_EQ(e.VexoAnalyticsIAPEventType, VexoAnalyticsIAPEventType::Undefined);
  EXPECT_EQ(e.VexoAnalyticsIAPStore, VexoAnalyticsIAPEventStore::Undefined);
  EXPECT_EQ(e.VexoAnalyticsAdType, VexoAnalyticsAdType::Undefined);
  EXPECT_EQ(e.VexoAnalyticsAdEventType, VexoAnalyticsAdEventType::Undefined);
  EXPECT_EQ(e.EventParams, nullptr);
  // A record without a map is a misuse and throws, unlike an absent key in an existing map, which
  // gives a default. Calling Params() creates the map.
  EXPECT_THROW(e.TryGetParam<int32_t>("x"), std::logic_error) << "reading needs the map";
}

TEST(VexoGameEvent, CopiesShareOneMapInInsertionOrder) {
  VexoGameEvent original;
  original.VexoAnalyticsEventType = VexoAnalyticsEventType::Level;
  original.Params().Add("z", int32_t{1});
  VexoGameEvent copy(original);
  copy.Params().Add("a", int32_t{2});
  copy.VexoAnalyticsEventType = VexoAnalyticsEventType::Ad;
  EXPECT_EQ(original.VexoAnalyticsEventType, VexoAnalyticsEventType::Level) << "the kinds are values";
  // Compares the pointers, so it proves one shared map rather than two with equal contents.
  ASSERT_EQ(original.EventParams, copy.EventParams);
  std::vector<std::string> keys;
  for (const auto& [key, value] : *original.EventParams) keys.push_back(key);
  EXPECT_EQ(keys, (std::vector<std::string>{"z", "a"}));

  EXPECT_THROW(original.Params().Add("z", int32_t{3}), DuplicateKeyError);
  EXPECT_EQ(original.TryGetParam<int32_t>("z"), 1) << "a refused Add changes nothing";
  // Set is the way to change an existing value, and it keeps the key's position: "z" stays ahead
  // of "a".
  original.Params().Set("z", int32_t{3});
  EXPECT_EQ(original.EventParams->begin()->first, "z") << "a replaced value keeps its place";
  EXPECT_EQ(original.TryGetParam<int32_t>("z"), 3);
}

// Follows one map through removal, clearing and refilling, since room kept for reuse must not
// bring back old keys or keep objects alive.
TEST(VexoGameEvent, AClearedOrRemovedEntryLeavesNothingBehindAndTheMapGrowsPastItsRoom) {
  VexoEventParams params;
  // Room for two entries, so the third one added below forces the map to grow with a text and an
  // object already in it.
  params.Reserve(2);
  auto reward = std::make_shared<Reward>();
  // The weak pointer watches the object without owning it. The strong pointer is moved into the
  // map below, so the map is the last owner and clearing it has to destroy the object.
  std::weak_ptr<Reward> rewardSeen = reward;
  params.AddText("a", "a text longer than the small-string room");
  params.Add("b", MakeObjectParam(std::move(reward)));
  params.Add("c", int32_t{3});
  ASSERT_TRUE(params.Remove("a"));
  const auto keys = [&] {
    std::string out;
    for (const auto& [key, value] : params) out += key;
    return out;
  };
  EXPECT_EQ(keys(), "bc") << "the keys after a removed one keep their order";
  EXPECT_FALSE(params.ContainsKey("a"));
  params.Clear();
  EXPECT_TRUE(params.Empty());
  EXPECT_EQ(params.begin(), params.end());
  EXPECT_TRUE(rewardSeen.expired()) << "a cleared map holds on to no object";
  EXPECT_EQ(params.Find("b"), nullptr);

  params.Set("c", int32_t{4});  // a key let go is not found by Set
  params.AddText("b", "x");
  for (const char* key : {"d", "e", "f", "g"}) params.Add(key, nullptr);
  // After the clear, order starts afresh: "c" was set first and now leads, "b" follows, and the
  // four null entries come after, six in all.
  EXPECT_EQ(keys(), "cbdefg");
  EXPECT_EQ(std::get<int32_t>(*params.Find("c")), 4);
  EXPECT_EQ(std::get<std::string>(*params.Find("b")), "x") << "written over the old text's room";
  EXPECT_THROW(params.AddText("b", "y"), DuplicateKeyError);
  EXPECT_EQ(params.Count(), 6u);
}

// A moved-from map can be used again like a new one. The first half calls Clear before adding; the
// second half adds directly after a move assignment, so no reset is needed.
TEST(VexoGameEvent, AMapMovedFromIsEmptyAndTakesNewKeys) {
  VexoEventParams from{{"a", int32_t{1}}, {"b", std::string("two")}};
  VexoEventParams to(std::move(from));
  EXPECT_EQ(to.Count(), 2u);
  EXPECT_EQ(std::get<std::string>(*to.Find("b")), "two");
  from.Clear();
  EXPECT_TRUE(from.Empty());
  from.Add("c", int32_t{3});
  EXPECT_EQ(from.Count(), 1u);

  VexoEventParams assigned;
  assigned = std::move(to);
  EXPECT_EQ(assigned.Count(), 2u);
  EXPECT_EQ(to.begin(), to.end());
  to.AddText("d", "four");
  EXPECT_EQ(std::get<std::string>(*to.Find("d")), "four");
}

TEST(VexoGameEvent, TryGetParamReadsEachKindItCan) {
  const VexoGameEvent e = WithParams();
  EXPECT_EQ(e.TryGetParam<std::string>("text"), "7");
  EXPECT_EQ(e.TryGetParam<int32_t>("int"), 42);
  EXPECT_EQ(e.TryGetParam<std::optional<float>>("float"), 1.5f);
  EXPECT_EQ(e.TryGetParam<std::optional<float>>("null"), std::nullopt);
  // A null reads as an empty text, so a plain string cannot tell null from "". Asking for an
  // optional keeps the difference.
  EXPECT_EQ(e.TryGetParam<std::string>("null"), "");
  EXPECT_EQ(e.TryGetParam<std::optional<std::string>>("null"), std::nullopt);
  // Integers and every enumeration are interchangeable.
  EXPECT_EQ(e.TryGetParam<int32_t>("adError"), 3);
  EXPECT_EQ(e.TryGetParam<VexoAnalyticsAdErrorType>("adError"), VexoAnalyticsAdErrorType::NoFill);
  // The number is cast without asking whether the enumeration names it, so 42 comes back as it is.
  // Callers that switch on such a value need a default branch.
  EXPECT_EQ(e.TryGetParam<VexoAnalyticsLogEventType>("int"), static_cast<VexoAnalyticsLogEventType>(42));
  // Enumerations are stored as bare numbers without their type: Critical is 5 and reads as value 5
  // of an unrelated enumeration.
  EXPECT_EQ(e.TryGetParam<VexoAnalyticsAdType>("severity"), static_cast<VexoAnalyticsAdType>(5));
  auto reward = e.TryGetParam<std::shared_ptr<Reward>>("reward");
  ASSERT_NE(reward, nullptr);
  EXPECT_EQ(reward->coins, 5);
  EXPECT_EQ(std::get<ParamObject>(*e.EventParams->Find("reward")).ToString(), "Reward(5)");
  // Null has no object type to compare, so it reads as a null pointer even for Product.
  EXPECT_EQ(e.TryGetParam<std::shared_ptr<Product>>("null"), nullptr);
}

// Absent and null differ for numbers: an absent key read as an integer gives 0, while a stored
// null read as an integer throws, as the next test shows.
TEST(VexoGameEvent, TryGetParamOfAnAbsentKeyGivesTheDefault) {
  const VexoGameEvent e = WithParams();
  EXPECT_EQ(e.TryGetParam<int32_t>("missing"), 0);
  EXPECT_EQ(e.TryGetParam<VexoAnalyticsAdErrorType>("missing"), VexoAnalyticsAdErrorType::Undefined);
  EXPECT_EQ(e.TryGetParam<std::string>("missing"), "");
  EXPECT_EQ(e.TryGetParam<std::optional<std::string>>("missing"), std::nullopt);
  EXPECT_EQ(e.TryGetParam<std::optional<float>>("missing"), std::nullopt);
  EXPECT_EQ(e.TryGetParam<std::shared_ptr<Reward>>("missing"), nullptr);
}

TEST(VexoGameEvent, TryGetParamOfTheWrongKindIsAConversionError) {
  const VexoGameEvent e = WithParams();
  struct Case {
    const char* what;
    // Each read uses a different template argument, so it is wrapped in a function to fit into one
    // table.
    std::function<void()> read;
  };
  const Case cases[] = {
      {"null as int", [&] { e.TryGetParam<int32_t>("null"); }},
      {"null as enum", [&] { e.TryGetParam<VexoAnalyticsLogEventType>("null"); }},
      {"text as int", [&] { e.TryGetParam<int32_t>("text"); }},
      {"float as int", [&] { e.TryGetParam<int32_t>("float"); }},
      {"object as int", [&] { e.TryGetParam<int32_t>("reward"); }},
      {"int as text", [&] { e.TryGetParam<std::string>("int"); }},
      {"enum as text", [&] { e.TryGetParam<std::string>("adError"); }},
      {"int as optional float", [&] { e.TryGetParam<std::optional<float>>("int"); }},
      {"text as optional float", [&] { e.TryGetParam<std::optional<float>>("text"); }},
      {"object of another type", [&] { e.TryGetParam<std::shared_ptr<Product>>("reward"); }},
      {"text as object", [&] { e.TryGetParam<std::shared_ptr<Reward>>("text"); }},
  };
  // Kinds are matched strictly: an integer is not widened to a float, a float is not cut to an
  // integer, and numbers are not turned into text. The requested object type has to match the
  // stored one as well.
  for (const auto& c : cases) EXPECT_THROW(c.read(), ParamConversionError) << c.what;
  try {
    e.TryGetParam<int32_t>("text");
  } catch (const ParamConversionError& error) {
    // The message names the key, the stored kind and the wanted kind, so a wrong read can be
    // traced from the log alone.
    EXPECT_STREQ(error.what(), "Parameter \"text\" holds text, which cannot be read as an integer");
  }
}

}  // namespace
}  // namespace vexo
