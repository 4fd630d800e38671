/*
 * Checks the seeded generator behind Random: equal seeds replay equal draws, float ranges include
 * both ends and int ranges leave the upper one out. The generator is shared static state, so each
 * test calls InitState before it draws and does not depend on what ran earlier.
 */
#include "engine/app/random.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <set>
#include <vector>

namespace engine {
namespace {

TEST(Random, SameSeedSameSequenceAndSeedsDiffer) {
  auto draw = [](uint32_t seed) {
    Random::InitState(seed);
    std::vector<float> out;
    // Even steps draw an int from 0 to 999 and odd steps a float, so a mix of both kinds must
    // replay from the seed.
    for (int i = 0; i < 50; ++i)
      out.push_back(i % 2 ? Random::Value() : static_cast<float>(Random::Range(0, 1000)));
    return out;
  };
  EXPECT_EQ(draw(42), draw(42));
  EXPECT_NE(draw(42), draw(43));
}

TEST(Random, KnownSequenceForASeed) {
  // Pinned so that a change of algorithm (and with it every recorded run) is noticed.
  Random::InitState(42);
  std::vector<uint32_t> first;
  for (int i = 0; i < 3; ++i) first.push_back(Random::NextUInt());
  Random::InitState(42);
  EXPECT_EQ(Random::NextUInt(), first[0]);
  EXPECT_EQ(first, (std::vector<uint32_t>{0xc2f57bd6, 0x6b07c4a9, 0x72b7b29b}));
}

TEST(Random, FloatRangeIncludesBothEnds) {
  Random::InitState(7);
  EXPECT_EQ(Random::Range(2.0f, 2.0f), 2.0f);
  EXPECT_EQ(Random::Range(-1.5f, -1.5f), -1.5f);
  float lo = 10, hi = -10;
  for (int i = 0; i < 20000; ++i) {
    float v = Random::Range(-1.0f, 3.0f);
    ASSERT_GE(v, -1.0f);
    ASSERT_LE(v, 3.0f);
    lo = std::min(lo, v);
    hi = std::max(hi, v);
    float swapped = Random::Range(5.0f, 4.0f);
    ASSERT_GE(swapped, 4.0f);
    ASSERT_LE(swapped, 5.0f);
    float u = Random::Value();
    ASSERT_GE(u, 0.0f);
    ASSERT_LE(u, 1.0f);
  }
  // The margin of 0.01 is 1/400 of the width of 4, so about 50 of the 20000 draws should land in
  // either end strip.
  EXPECT_LT(lo, -0.99f);
  EXPECT_GT(hi, 2.99f);
  // The width of this range, max - (-max), overflows a float to infinity; the result must still be
  // finite.
  float big = Random::Range(-std::numeric_limits<float>::max(), std::numeric_limits<float>::max());
  EXPECT_TRUE(std::isfinite(big));
}

TEST(Random, IntRangeExcludesUpperEnd) {
  Random::InitState(1);
  std::set<int> seen;
  for (int i = 0; i < 1000; ++i) seen.insert(Random::Range(0, 3));
  EXPECT_EQ(seen, (std::set<int>{0, 1, 2}));

  for (int i = 0; i < 1000; ++i) {
    int v = Random::Range(-5, -2);
    ASSERT_GE(v, -5);
    ASSERT_LT(v, -2);
  }
  EXPECT_EQ(Random::Range(4, 5), 4);
  EXPECT_EQ(Random::Range(4, 4), 4);
  // An empty or reversed int range gives back its first argument.
  EXPECT_EQ(Random::Range(9, 2), 9);
  int wide = Random::Range(std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
  EXPECT_LT(wide, std::numeric_limits<int>::max());
}

}  // namespace
}  // namespace engine
