/*
 * Checks small helpers that read, remove, draw and look up elements in standard containers. The
 * reading helpers are tried on vectors, fixed arrays and, in one case, a span, while the removing
 * ones change a vector in place. The random draw shares the engine's global generator, so its
 * tests set the seed first and compare against the generator itself. Having no element to give is
 * an exception for the list helpers, but a default key for the reverse map lookup.
 */
#include "game/core/extension_list.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <map>
#include <set>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/app/random.hpp"

namespace game::testing {
namespace {

using ::testing::ElementsAre;

TEST(ExtensionListTest, PeekAndLastGiveTheEndsOfListsAndArrays) {
  std::vector<std::string> list{"hen", "cow", "pig"};
  std::array<int, 3> array{7, 8, 9};
  EXPECT_EQ(ExtensionList::Peek(list), "hen");
  EXPECT_EQ(ExtensionList::Last(list), "pig");
  EXPECT_EQ(ExtensionList::Peek(array), 7);
  EXPECT_EQ(ExtensionList::Last(array), 9);
  // The view covers 7 and 8 only, so the end comes from the span's own length and not from the
  // array behind it.
  EXPECT_EQ(ExtensionList::Last(std::span<int>(array).first(2)), 8);

  ExtensionList::Peek(list) = "goat";  // the element itself, not a copy
  EXPECT_EQ(list.front(), "goat");
  EXPECT_THAT(list, ElementsAre("goat", "cow", "pig"));
}

TEST(ExtensionListTest, DequeueRemovesAndReturnsTheFirst) {
  std::vector<int> list{4, 5, 6};
  EXPECT_EQ(ExtensionList::Dequeue(list), 4);
  EXPECT_THAT(list, ElementsAre(5, 6));
}

// The value returned is that of the last element, but the removal searches from the front. With
// distinct values the two fall together and it acts like a plain pop from the back.
TEST(ExtensionListTest, TrimRemovesTheFirstElementEqualToTheLast) {
  std::vector<int> distinct{1, 2, 3};
  EXPECT_EQ(ExtensionList::Trim(distinct), 3);
  EXPECT_THAT(distinct, ElementsAre(1, 2));

  std::vector<int> repeated{3, 1, 3};  // an equal element stands earlier: that one goes
  EXPECT_EQ(ExtensionList::Trim(repeated), 3);
  EXPECT_THAT(repeated, ElementsAre(1, 3));
}

TEST(ExtensionListTest, EmptyListsThrowAnIndexError) {
  std::vector<int> empty;
  std::array<int, 0> none{};
  EXPECT_THROW(ExtensionList::Peek(empty), std::out_of_range);
  EXPECT_THROW(ExtensionList::Last(empty), std::out_of_range);
  EXPECT_THROW(ExtensionList::Last(none), std::out_of_range);
  EXPECT_THROW(ExtensionList::Dequeue(empty), std::out_of_range);
  EXPECT_THROW(ExtensionList::Trim(empty), std::out_of_range);
  EXPECT_THROW(ExtensionList::GetRandomItem(empty), std::out_of_range);
  EXPECT_THROW(ExtensionList::GetRandomItem(none), std::out_of_range);
}

TEST(ExtensionListTest, GetRandomItemDrawsEveryIndexWithTheEngineGenerator) {
  const std::vector<int> list{10, 20, 30};
  std::set<int> seen;
  engine::Random::InitState(7);
  // With 200 draws among three values, missing one by chance is practically impossible, and the
  // seed makes the run repeatable.
  for (int i = 0; i < 200; ++i) seen.insert(ExtensionList::GetRandomItem(list));
  EXPECT_EQ(seen, (std::set<int>{10, 20, 30}));

  // The same draw as the generator's own whole-number range 0..count-1.
  engine::Random::InitState(99);
  std::vector<int> drawn;
  for (int i = 0; i < 20; ++i) drawn.push_back(ExtensionList::GetRandomItem(list));
  // Seeding again replays the same numbers, so the lists agree only if each call makes exactly one
  // draw. The upper end of Range is exclusive: (0, 3) gives indices 0 to 2.
  engine::Random::InitState(99);
  for (int i = 0; i < 20; ++i) EXPECT_EQ(drawn[static_cast<size_t>(i)], list[static_cast<size_t>(engine::Random::Range(0, 3))]);

  std::array<char, 1> single{'x'};
  EXPECT_EQ(ExtensionList::GetRandomItem(single), 'x');
}

TEST(ExtensionListTest, KeyByValueGivesTheFirstMatchingKeyOrTheDefault) {
  // Apple and corn share the value 5. A std::map is walked in key order, so apple is the first
  // match.
  const std::map<std::string, int> prices{{"apple", 5}, {"beet", 3}, {"corn", 5}};
  EXPECT_EQ(ExtensionList::KeyByValue(prices, 5), "apple");
  EXPECT_EQ(ExtensionList::KeyByValue(prices, 3), "beet");
  EXPECT_EQ(ExtensionList::KeyByValue(prices, 9), "");

  const std::map<int, std::string> names{{2, "two"}};
  // The default of an int key is 0, so this result looks the same as a real key 0 would.
  EXPECT_EQ(ExtensionList::KeyByValue(names, std::string("zero")), 0);
}

}  // namespace
}  // namespace game::testing
