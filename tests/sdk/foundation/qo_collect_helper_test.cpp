/*
 * Pins down how the collection helpers treat keys that already exist, where their loops stop, and
 * which lookups in the two-level dictionary add entries. The dictionaries are std::map, so pairs
 * are visited in key order and the state after an early stop is predictable.
 */
#include "sdk/foundation/qo_collect_helper.hpp"

#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "sdk/foundation/qo_multi_key_dictionary.hpp"

namespace {

using vexo::QoCollectHelper;
using Dict = std::map<std::string, int>;

TEST(QoCollectHelper, MergesOverridingKeepingOrAddingNewKeys) {
  Dict overridden{{"a", 1}, {"b", 2}};
  // Key b is in both maps and tells the two merges apart: overriding turns 2 into 20, while the
  // new-only merge keeps 2.
  QoCollectHelper::AddRangeOverride(overridden, Dict{{"b", 20}, {"c", 30}});
  EXPECT_EQ(overridden, (Dict{{"a", 1}, {"b", 20}, {"c", 30}}));

  Dict kept{{"a", 1}, {"b", 2}};
  QoCollectHelper::AddRangeNewOnly(kept, Dict{{"b", 20}, {"c", 30}});
  EXPECT_EQ(kept, (Dict{{"a", 1}, {"b", 2}, {"c", 30}}));

  Dict added{{"a", 1}};
  QoCollectHelper::AddRange(added, Dict{{"b", 2}, {"c", 3}});
  EXPECT_EQ(added, (Dict{{"a", 1}, {"b", 2}, {"c", 3}}));
}

// Nothing is rolled back. Key a is added, b already exists and throws, and c is never reached, so
// the caller is left with a partly merged map.
TEST(QoCollectHelper, AddRangeStopsAtADuplicateKeepingWhatCameBefore) {
  Dict dic{{"b", 2}};
  EXPECT_THROW(QoCollectHelper::AddRange(dic, Dict{{"a", 10}, {"b", 20}, {"c", 30}}), std::invalid_argument);
  EXPECT_EQ(dic, (Dict{{"a", 10}, {"b", 2}}));
}

// One key that is present is enough, wherever it stands in the list. An empty list gives false.
TEST(QoCollectHelper, ContainsKeysStopsAtTheFirstKeyFound) {
  const Dict dic{{"present", 1}};
  EXPECT_TRUE(QoCollectHelper::ContainsKeys(dic, std::vector<std::string>{"present", "absent"}));
  EXPECT_TRUE(QoCollectHelper::ContainsKeys(dic, std::vector<std::string>{"absent", "present"}));
  EXPECT_FALSE(QoCollectHelper::ContainsKeys(dic, std::vector<std::string>{"absent", "absent"}));
  EXPECT_FALSE(QoCollectHelper::ContainsKeys(dic, std::vector<std::string>{}));
}

TEST(QoCollectHelper, ForEachVisitsAllAndForEachOrBreakStopsAfterTheFirstTrue) {
  const std::vector<int> source{1, 2, 3, 4};
  std::vector<int> seen;
  QoCollectHelper::ForEach(source, [&](int value) { seen.push_back(value); });
  EXPECT_EQ(seen, source);

  seen.clear();
  // The callback runs before its result is looked at, so 2 is still visited while 3 and 4 are not.
  QoCollectHelper::ForEachOrBreak(source, [&](int value) {
    seen.push_back(value);
    return value == 2;
  });
  EXPECT_EQ(seen, (std::vector<int>{1, 2}));
}

TEST(QoMultiKeyDictionary, IndexerAddsAnInnerDictionaryAndContainsKeyAddsNothing) {
  vexo::QoMultiKeyDictionary<std::string, int, float> dic;
  EXPECT_FALSE(dic.ContainsKey("zone", 1));
  EXPECT_TRUE(dic.empty());
  dic["zone"][1] = 0.5f;
  EXPECT_TRUE(dic.ContainsKey("zone", 1));
  EXPECT_FALSE(dic.ContainsKey("zone", 2));
  // Reading through the indexer inserts an empty inner dictionary. The size below counts outer
  // keys, so it is 2 although other holds no value.
  EXPECT_TRUE(dic["other"].empty());
  EXPECT_EQ(dic.size(), 2u);
  EXPECT_FLOAT_EQ(dic["zone"][1], 0.5f);
}

}  // namespace
