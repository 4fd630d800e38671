/*
 * Checks a map that is stored as two parallel lists, one of keys and one of values. Saving fills
 * the lists from the map, loading rebuilds the map from them, and a malformed asset must leave the
 * existing pairs alone.
 */
#include "sdk/foundation/qo_engine_serialized_dictionary.hpp"

#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace {

struct CropPrices : vexo::QoEngineSerializedDictionary<std::string, int> {};

TEST(QoEngineSerializedDictionary, SaveMirrorsThePairsIntoTheTwoLists) {
  CropPrices prices;
  prices["wheat"] = 3;
  prices["corn"] = 5;
  prices.OnBeforeAssetSave();
  // The map sorts its keys, so corn comes before wheat, and the same index in both lists belongs
  // to one pair.
  EXPECT_EQ(prices.KeyData(), (std::vector<std::string>{"corn", "wheat"}));
  EXPECT_EQ(prices.ValueData(), (std::vector<int>{5, 3}));
  prices.erase("corn");
  prices.OnBeforeAssetSave();  // the lists are cleared first
  EXPECT_EQ(prices.KeyData(), (std::vector<std::string>{"wheat"}));
}

TEST(QoEngineSerializedDictionary, LoadKeepsTheLaterOfARepeatedKeyAndIgnoresTheLongerListsRest) {
  const auto json = nlohmann::json::parse(R"({"keyData": ["a", "b", "a", "c"], "valueData": [1, 2, 3]})");
  CropPrices prices;
  prices["stale"] = 9;
  // Pairs are read by index: a is 1, b is 2, then a becomes 3. The fourth key has no value and is
  // dropped, and stale disappears because the whole object is replaced.
  prices = json.get<CropPrices>();
  using Map = std::map<std::string, int>;
  EXPECT_EQ(static_cast<const Map&>(prices), (Map{{"a", 3}, {"b", 2}}));
}

TEST(QoEngineSerializedDictionary, JsonRoundTripUsesTheTwoLists) {
  CropPrices prices;
  prices["wheat"] = 3;
  prices["corn"] = 5;
  const nlohmann::json json = prices;
  EXPECT_EQ(json, nlohmann::json::parse(R"({"keyData": ["corn", "wheat"], "valueData": [5, 3]})"));
  EXPECT_EQ(json.get<CropPrices>(), prices);
}

TEST(QoEngineSerializedDictionary, AMalformedAssetNamesTheFieldAndChangesNothing) {
  CropPrices prices;
  prices["wheat"] = 3;
  // Passes only if std::invalid_argument is thrown with the field named in its text; a normal
  // return is reported as a failure. The size check runs after each attempt, so earlier failures
  // must not have added or removed pairs either.
  const auto expectError = [&](const char* text, const char* field) {
    try {
      prices.FromJson(nlohmann::json::parse(text));
      ADD_FAILURE() << text;
    } catch (const std::invalid_argument& e) {
      EXPECT_NE(std::string(e.what()).find(field), std::string::npos) << e.what();
    }
    EXPECT_EQ(prices.size(), 1u);
  };
  expectError(R"({"valueData": [1]})", "\"keyData\"");
  // The key list is valid here, so the map must stay untouched until the values have been read as
  // well.
  expectError(R"({"keyData": ["a"], "valueData": ["one"]})", "\"valueData\"");
  expectError(R"([1, 2])", "keyData");
}

}  // namespace
