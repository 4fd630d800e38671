// The inline-room list: the same elements whether they sit inside it or on the heap, through every
// way of filling, copying and moving it.
#include "engine/core/small_vector.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <vector>

namespace engine::testing {
namespace {

using List = SmallVector<std::shared_ptr<int>, 3>;

std::vector<int> Values(const List& list) {
  std::vector<int> out;
  for (const auto& p : list) out.push_back(p ? *p : -1);
  return out;
}

List Filled(const std::vector<std::shared_ptr<int>>& from) {
  List list;
  for (const auto& p : from) list.push_back(p);
  return list;
}

// For lists inside their room, at it and past it: every element is kept once (use counts tell a
// lost or doubled element; the sanitizer tells one freed twice).
TEST(SmallVectorTest, KeepsItsElementsInsideAndPastItsRoomThroughCopiesAndMoves) {
  for (size_t n : {0u, 1u, 3u, 4u, 9u}) {
    std::vector<std::shared_ptr<int>> owned;
    std::vector<int> expected;
    for (size_t i = 0; i < n; ++i) {
      owned.push_back(std::make_shared<int>(static_cast<int>(i)));
      expected.push_back(static_cast<int>(i));
    }
    SCOPED_TRACE(n);
    {
      List list = Filled(owned);
      EXPECT_EQ(list.is_inline(), n <= 3);
      EXPECT_EQ(Values(list), expected);

      List copy(list);
      EXPECT_EQ(Values(copy), expected);
      List moved(std::move(copy));
      EXPECT_EQ(Values(moved), expected);
      EXPECT_TRUE(copy.empty());  // NOLINT(bugprone-use-after-move): a moved-from list is empty

      List assigned = Filled({std::make_shared<int>(7)});
      assigned = list;
      EXPECT_EQ(Values(assigned), expected);
      List big = Filled(std::vector<std::shared_ptr<int>>(5, std::make_shared<int>(8)));
      big = std::move(assigned);
      EXPECT_EQ(Values(big), expected);
      for (const auto& p : owned) EXPECT_EQ(p.use_count(), 4);  // owned, list, moved, big

      // Grown by one (an element of its own) and shrunk back.
      if (n > 0) {
        list.push_back(list[0]);
        EXPECT_EQ(list.size(), n + 1);
        EXPECT_EQ(list.back(), owned[0]);
        list.resize(n);
      }
      list.resize(n + 2);
      EXPECT_EQ(list[n + 1], nullptr);
      list.resize(1);
      EXPECT_EQ(list.size(), 1u);
    }
    for (const auto& p : owned) EXPECT_EQ(p.use_count(), 1);
  }
}

TEST(SmallVectorTest, AssignsFromAPartOfItself) {
  auto a = std::make_shared<int>(1), b = std::make_shared<int>(2), c = std::make_shared<int>(3), d = std::make_shared<int>(4);
  for (List list : {List{a, b}, List{a, b, c, d}}) {
    const std::vector<int> before = Values(list);
    list.assign(list.begin() + 1, list.end());
    EXPECT_EQ(Values(list), std::vector<int>(before.begin() + 1, before.end()));
    list.assign(list.begin(), list.end());
    EXPECT_EQ(Values(list), std::vector<int>(before.begin() + 1, before.end()));
  }
  EXPECT_EQ(a.use_count(), 1);
  EXPECT_EQ(d.use_count(), 1);
}

// An element whose copy fails once the given number of copies have been made; live ones are counted.
struct Fragile {
  static inline int live = 0;
  static inline int copiesLeft = 0;
  Fragile() { ++live; }
  Fragile(const Fragile&) {
    if (copiesLeft-- == 0) throw std::runtime_error("copy failed");
    ++live;
  }
  Fragile(Fragile&&) noexcept { ++live; }
  ~Fragile() { --live; }
};

// A copy that fails part way, inside the room and past it, leaves every element that was made once
// and none that was not: through a copy made, an element added (at the room's end too) and a list
// assigned (the counts tell an element destroyed that was never made; the sanitizer a block left).
TEST(SmallVectorTest, ACopyThatFailsPartWayLeavesOnlyTheElementsMade) {
  using FragileList = SmallVector<Fragile, 3>;
  for (size_t n : {2u, 3u, 5u}) {
    SCOPED_TRACE(n);
    {
      FragileList list;
      list.resize(n);
      const int made = static_cast<int>(n);

      Fragile::copiesLeft = 1;
      EXPECT_THROW({ FragileList copy(list); }, std::runtime_error);
      EXPECT_EQ(Fragile::live, made);

      Fragile::copiesLeft = 0;
      EXPECT_THROW(list.push_back(list[0]), std::runtime_error);
      EXPECT_EQ(list.size(), n);
      EXPECT_EQ(Fragile::live, made);

      FragileList other;
      other.resize(1);
      Fragile::copiesLeft = 1;
      EXPECT_THROW(other.assign(list.begin(), list.end()), std::runtime_error);
      EXPECT_EQ(other.size(), 1u);
      EXPECT_EQ(Fragile::live, made + 1);
    }
    EXPECT_EQ(Fragile::live, 0);
  }
}
}  // namespace
}  // namespace engine::testing
