// The shipped levels: each can be completed from its start zone with what it grows, and each builds.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <set>
#include <string>

#include "engine/assets/resources.hpp"
#include "game/level/level_builder.hpp"

namespace game::testing {
namespace {

struct Reach {
  std::set<size_t> zones{0};
  std::set<ResourceType> grown;
  std::set<ColorType> colours;
};

// Opens zones while something open pays their window; grows what painted objects yield and makes
// what the open factories make from what the player can bring them.
Reach Explore(const LevelDesign& d) {
  Reach r;
  r.colours.insert(d.startColor);
  for (bool changed = true; changed;) {
    changed = false;
    for (size_t z : std::set<size_t>(r.zones)) {
      const ZoneDesign& zone = d.zones[z];
      for (const auto& o : zone.objects) {
        const bool paintable = std::all_of(o.paints.begin(), o.paints.end(), [&](auto& p) { return r.colours.count(p.first) > 0; });
        if (paintable && o.grows) changed |= r.grown.insert(*o.grows).second;
      }
      for (const auto& f : zone.factories) {
        const bool fed = f.mixing ? r.colours.count(f.mix.first) && r.colours.count(f.mix.second) : r.grown.count(f.input) > 0;
        if (fed)
          for (ColorType c : f.outputs) changed |= r.colours.insert(c).second;
      }
      for (const auto& w : zone.windows)
        if (r.grown.count(w.resource)) changed |= r.zones.insert(static_cast<size_t>(w.opens)).second;
    }
  }
  return r;
}

TEST(LevelDesign, EveryZoneIsReachableEveryPricePayableAndTheRescuePaintable) {
  size_t previousZones = 0;
  for (const LevelDesign& d : {Level01Design(), Level02Design(), Level03Design()}) {
    SCOPED_TRACE(d.name);
    const Reach r = Explore(d);
    EXPECT_EQ(r.zones.size(), d.zones.size()) << "a zone no paid window opens";
    for (const ZoneDesign& zone : d.zones)
      for (const auto& o : zone.objects)
        for (const auto& [colour, amount] : o.paints) EXPECT_TRUE(r.colours.count(colour)) << o.name << " needs a colour the level cannot make";
    ASSERT_FALSE(d.rescuePaints.empty()) << "no rescue object";
    for (const auto& [colour, amount] : d.rescuePaints) EXPECT_TRUE(r.colours.count(colour));
    // Without a factory of the start colour, the start flask (10 units) must paint everything of it.
    float startPaint = 0;
    bool made = false;
    for (const ZoneDesign& zone : d.zones) {
      for (const auto& o : zone.objects)
        for (const auto& [colour, amount] : o.paints)
          if (colour == d.startColor) startPaint += amount;
      for (const auto& f : zone.factories) made |= std::count(f.outputs.begin(), f.outputs.end(), d.startColor) > 0;
    }
    for (const auto& [colour, amount] : d.rescuePaints)
      if (colour == d.startColor) startPaint += amount;
    if (!made) {
      EXPECT_LE(startPaint, 9.5f) << "the start flask holds 10, with a margin";
    }
    EXPECT_GT(d.zones.size(), previousZones) << "each level has more zones than the last";
    previousZones = d.zones.size();
  }
  EXPECT_GE(Level01Design().zones.size(), 2u);
  EXPECT_GE(Level02Design().zones.size(), 3u);
  EXPECT_GE(Level03Design().zones.size(), 4u);
}

TEST(LevelDesign, LevelTwoMakesASecondColourAndLevelThreeMixesAndNeedsTwoColoursOnOneObject) {
  auto hasFactory = [](const LevelDesign& d, bool mixing) {
    for (const auto& z : d.zones)
      for (const auto& f : z.factories)
        if (f.mixing == mixing && !f.takePads.empty()) return true;
    return false;
  };
  EXPECT_TRUE(hasFactory(Level02Design(), false));
  const LevelDesign three = Level03Design();
  EXPECT_TRUE(hasFactory(three, true));
  bool twoColours = false, decorated = false;
  for (const auto& z : three.zones) {
    decorated |= !z.decorations.empty();
    for (const auto& o : z.objects) twoColours |= o.paints.size() >= 2 && o.paints[0].first != o.paints[1].first;
  }
  EXPECT_TRUE(twoColours);
  EXPECT_TRUE(decorated);
}

}  // namespace
}  // namespace game::testing
