// The shipped level files: each can be completed from its start zone with what it grows, every zone
// is reached on walkable ground, and each level is harder than the last.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "game/player/paint_data.hpp"
#include "tests/game/level/level_files.hpp"

namespace game::testing {
namespace {

using nlohmann::json;

// A missing template reads as an empty string, so the comparisons in Read simply do not match.
std::string Template(const json& object) { return object.value("template", ""); }
// Gives the position relative to the parent, and the origin when the file leaves it out. Callers
// add the parent's offset where it counts.
std::array<float, 3> Position(const json& object) {
  std::array<float, 3> p{0, 0, 0};
  if (object.contains("transform") && object["transform"].contains("position"))
    for (size_t i = 0; i < 3; ++i) p[i] = object["transform"]["position"][i].get<float>();
  return p;
}

// What the checks need of a zone, taken from its JSON. Points are stored as x and z, because the
// ground is flat and height plays no part.
struct Zone {
  std::string name;
  std::vector<std::array<float, 2>> tiles;  // centres
  int decorations = 0;
  struct Object {
    std::string name;
    std::vector<std::pair<std::string, float>> paints;
    std::string grows;  // item template, "" for none
  };
  std::vector<Object> objects;
  struct Factory {
    bool mixing;
    std::string input;                // production
    std::vector<std::string> mix;     // mixing
    std::vector<std::string> outputs;
    int takePads = 0;
  };
  std::vector<Factory> factories;
  struct Window {
    std::string resource, opens;
    int price;
  };
  std::vector<Window> windows;
  std::vector<std::array<float, 2>> standing;  // where objects, windows and pads stand
};

struct Level {
  std::string name;
  std::vector<Zone> zones;
  std::vector<std::pair<std::string, float>> rescue;
  std::array<float, 2> rescueAt;
};

// Keeps the order of the file, which the two-colour check relies on when it compares the first two
// entries.
std::vector<std::pair<std::string, float>> Paints(const json& list) {
  std::vector<std::pair<std::string, float>> out;
  for (const json& p : list) out.emplace_back(p["TColor"].get<std::string>(), p["MaxPaint"].get<float>());
  return out;
}

// Turns a level file into plain data without building a scene. The environment must be the first
// object, and its direct children are the zones and the rescue object; others are skipped.
// Positions of a zone's children are used as they stand, without the zone's own offset, so zones
// are expected to sit at the origin.
Level Read(const std::string& name) {
  const json doc = ReadLevelJson(name);
  Level level{name, {}, {}, {}};
  const json& environment = doc["objects"][0];
  EXPECT_FALSE(ComponentOf(environment, "EnvironmentController").is_null()) << name;
  for (const json& child : environment["children"]) {
    if (const json rescue = ComponentOf(child, "RescueObject"); !rescue.is_null()) {
      level.rescue = Paints(rescue["_paints"]);
      level.rescueAt = {Position(child)[0], Position(child)[2]};
      continue;
    }
    if (ComponentOf(child, "ZoneController").is_null()) continue;
    Zone zone{child["name"].get<std::string>()};
    for (const json& c : child["children"]) {
      const auto p = Position(c);
      if (Template(c) == "Zones/Tile") {
        zone.tiles.push_back({p[0], p[2]});
        if (c.contains("children")) zone.decorations += static_cast<int>(c["children"].size());
      } else if (Template(c).rfind("Objects/", 0) == 0) {
        const json d = ComponentOf(c, "DrawingObject");
        // An item template grows nothing without a point to spawn at.
        const bool grows = d.value("_prefabResurce", json()).is_string() && !d.value("_pointSpawn", json::array()).empty();
        zone.objects.push_back({c["name"], Paints(d["_paints"]), grows ? d["_prefabResurce"].get<std::string>() : ""});
        zone.standing.push_back({p[0], p[2]});
      } else if (Template(c) == "Zones/Window") {
        const json w = ComponentOf(c, "WindowBuyTile");
        zone.windows.push_back({w["_resourceType"], w["_zoneNext"], w["_price"]});
        zone.standing.push_back({p[0], p[2]});
      } else if (const json f = ComponentOf(c, "FactoryProduction"); !f.is_null() || !ComponentOf(c, "FactoryMixed").is_null()) {
        // Reaching this branch means at least one factory component exists, so a missing
        // FactoryProduction marks the factory as mixing.
        Zone::Factory factory{f.is_null()};
        if (!f.is_null()) {
          factory.input = f["_resourceInput"];
          for (const json& o : f["_colorOutput"]) factory.outputs.push_back(o["ColorType"]);
        } else {
          const json m = ComponentOf(c, "FactoryMixed");
          factory.mix = m["_inputColorType"].get<std::vector<std::string>>();
          factory.outputs.push_back(m["_colorOutput"]["ColorType"]);
        }
        for (const json& pad : c["children"]) {
          if (!ComponentOf(pad, "GetFactoryPaint").is_null()) ++factory.takePads;
          if (!ComponentOf(pad, "GetFactoryPaint").is_null() || !ComponentOf(pad, "SetFactoryResource").is_null() ||
              !ComponentOf(pad, "SetFactoryPaint").is_null()) {
            const auto q = Position(pad);
            // A pad is placed relative to its factory, so the two offsets are added: a factory at
            // x 4 with a pad at x -1 puts the pad at 3. Only the pads are recorded, as they are
            // where the player has to stand.
            zone.standing.push_back({p[0] + q[0], p[2] + q[2]});
          }
        }
        zone.factories.push_back(factory);
      }
    }
    level.zones.push_back(zone);
  }
  return level;
}

// A tile is 4 by 4 round its centre and its edges count as ground. With a centre at (0, 4), the
// point (2, 6) is on it and (2.1, 6) is not.
bool OnTiles(const std::vector<std::array<float, 2>>& tiles, std::array<float, 2> at) {
  return std::any_of(tiles.begin(), tiles.end(),
                     [&](auto t) { return std::fabs(at[0] - t[0]) <= 2 && std::fabs(at[1] - t[1]) <= 2; });
}
// Two zones touch when a tile of each shares a whole edge: (0, 0) and (4, 0) do, while the
// diagonal (4, 4) and the shifted (4, 1) do not. The comparisons are exact, so tile centres must
// lie on a grid.
bool Touch(const Zone& a, const Zone& b) {
  for (auto s : a.tiles)
    for (auto t : b.tiles)
      if ((std::fabs(s[0] - t[0]) == 4 && s[1] == t[1]) || (std::fabs(s[1] - t[1]) == 4 && s[0] == t[0])) return true;
  return false;
}

class LevelFiles : public ::testing::TestWithParam<std::string> {};

// Plays the level in the abstract, starting with the first zone and the start colour. Each pass
// adds the items that can be grown, the colours that can be made and the zones that can be opened,
// until a pass adds nothing. It ends because the sets only grow and the file names finitely many
// things.
TEST_P(LevelFiles, EveryZoneIsReachedOnGroundAndEveryPricePaidFromWhatTheLevelGrows) {
  const Level level = Read(GetParam());
  ASSERT_FALSE(level.zones.empty());
  ASSERT_FALSE(level.rescue.empty()) << "no rescue object";
  std::map<std::string, size_t> index;
  for (size_t i = 0; i < level.zones.size(); ++i) index[level.zones[i].name] = i;

  std::set<size_t> open{0};
  std::set<std::string> grown, colours{"Green"};  // the start colour
  std::set<size_t> reachedFrom;
  for (bool changed = true; changed;) {
    changed = false;
    // Walks a copy, so a zone opened in this pass is first looked at in the next one and the set
    // being walked never changes.
    for (size_t z : std::set<size_t>(open)) {
      const Zone& zone = level.zones[z];
      // An object yields its item only once all its paints are available. The item is stored
      // without the folder part, because windows and factories name it that way; with no slash,
      // npos + 1 wraps to 0 and the whole text is kept.
      for (const auto& o : zone.objects)
        if (!o.grows.empty() && std::all_of(o.paints.begin(), o.paints.end(), [&](auto& p) { return colours.count(p.first); }))
          changed |= grown.insert(o.grows.substr(o.grows.find('/') + 1)).second;
      // Mixing needs both of its input colours, production its input item. The |= always evaluates
      // the insert, whereas a short-circuiting || would skip it once something had changed.
      for (const auto& f : zone.factories)
        if (f.mixing ? colours.count(f.mix[0]) && colours.count(f.mix[1]) : grown.count(f.input) > 0)
          for (const auto& c : f.outputs) changed |= colours.insert(c).second;
      for (const auto& w : zone.windows) {
        // Has to stop the test here, because the lookup below would add an unknown name with index
        // 0 and take it for the start zone.
        ASSERT_TRUE(index.count(w.opens)) << w.opens;
        const size_t next = index[w.opens];
        EXPECT_TRUE(Touch(zone, level.zones[next])) << zone.name << " -> " << w.opens << ": no ground between them";
        // Only the kind of resource is weighed, not the price: an item that can be grown at all
        // counts as payable.
        if (grown.count(w.resource)) changed |= open.insert(next).second;
      }
    }
  }
  EXPECT_EQ(open.size(), level.zones.size()) << "a zone that no payable window opens";
  // Runs after the passes have settled, when the set of colours is final; earlier, a colour made
  // in a later zone would look missing.
  for (const Zone& zone : level.zones) {
    for (const auto& o : zone.objects)
      for (const auto& [colour, amount] : o.paints) EXPECT_TRUE(colours.count(colour)) << o.name << " needs " << colour;
    for (auto at : zone.standing) EXPECT_TRUE(OnTiles(zone.tiles, at)) << zone.name << ": something off its ground at " << at[0] << ", " << at[1];
  }
  for (const auto& [colour, amount] : level.rescue) EXPECT_TRUE(colours.count(colour));
  bool rescueOnGround = false;
  // The rescue object belongs to no zone, so the ground of whichever zone lies under it will do.
  for (const Zone& zone : level.zones) rescueOnGround |= OnTiles(zone.tiles, level.rescueAt);
  EXPECT_TRUE(rescueOnGround);

  // Without a factory of the start colour the start flask (10 units) must do all of its work.
  float green = 0;
  bool greenMade = false;
  for (const Zone& zone : level.zones) {
    // Adds up the green needed by the objects of all zones, and by the rescue further down,
    // because one flask would have to cover the whole level.
    for (const auto& o : zone.objects)
      for (const auto& [colour, amount] : o.paints) green += colour == "Green" ? amount : 0;
    for (const auto& f : zone.factories) greenMade |= std::count(f.outputs.begin(), f.outputs.end(), "Green") > 0;
  }
  for (const auto& [colour, amount] : level.rescue) green += colour == "Green" ? amount : 0;
  if (!greenMade) {
    EXPECT_LE(green, 9.5f) << "the start flask holds 10, with a margin";
  }
}

INSTANTIATE_TEST_SUITE_P(Shipped, LevelFiles, ::testing::Values("Level01", "Level02", "Level03"));

TEST(LevelFilesDesign, EachLevelIsHarderAndUsesMoreOfTheGame) {
  const Level one = Read("Level01"), two = Read("Level02"), three = Read("Level03");
  EXPECT_GE(one.zones.size(), 2u);
  EXPECT_GE(two.zones.size(), 3u);
  EXPECT_GE(three.zones.size(), 4u);
  // Counts factories of one kind, and only those with a take pad, since paint that cannot be
  // collected adds nothing to the level.
  auto factories = [](const Level& l, bool mixing) {
    int n = 0;
    for (const auto& z : l.zones)
      for (const auto& f : z.factories) n += f.mixing == mixing && f.takePads > 0;
    return n;
  };
  EXPECT_EQ(factories(one, false) + factories(one, true), 0) << "level 1: the start colour only";
  EXPECT_GE(factories(two, false), 1) << "level 2 makes a second colour";
  EXPECT_GE(factories(three, true), 1) << "level 3 mixes";
  bool twoColours = false;
  int decorations = 0;
  for (const auto& z : three.zones) {
    decorations += z.decorations;
    // The size is tested first, so the second entry is read only where it exists. Two paints of
    // the same colour do not count as two colours.
    for (const auto& o : z.objects) twoColours |= o.paints.size() >= 2 && o.paints[0].first != o.paints[1].first;
  }
  EXPECT_TRUE(twoColours) << "level 3 has an object of two colours";
  EXPECT_GT(decorations, 0) << "level 3 has decorations on its tiles";
}

// Together the three levels use every colour and every item the game has: as paint an object needs or
// a factory makes, and as an item something grows.
TEST(LevelFilesDesign, TheThreeLevelsUseEveryColourAndEveryItem) {
  std::set<std::string> colours, items;
  for (const char* name : {"Level01", "Level02", "Level03"}) {
    const Level level = Read(name);
    for (const auto& [colour, amount] : level.rescue) colours.insert(colour);
    for (const Zone& zone : level.zones) {
      for (const auto& o : zone.objects) {
        for (const auto& [colour, amount] : o.paints) colours.insert(colour);
        if (!o.grows.empty()) items.insert(o.grows.substr(o.grows.find('/') + 1));
      }
      for (const auto& f : zone.factories) colours.insert(f.outputs.begin(), f.outputs.end());
    }
  }
  // Walks the enum by number from 0 to Violet, so a colour added after Violet needs a new upper
  // bound here to be checked. The text from ToString must be spelled as in the level files. The
  // item loop below works the same way up to Blueberry.
  for (int c = 0; c <= static_cast<int>(ColorType::Violet); ++c)
    EXPECT_TRUE(colours.count(std::string(ToString(static_cast<ColorType>(c))))) << ToString(static_cast<ColorType>(c));
  for (int r = 0; r <= static_cast<int>(ResourceType::Blueberry); ++r)
    EXPECT_TRUE(items.count(std::string(ToString(static_cast<ResourceType>(r))))) << ToString(static_cast<ResourceType>(r));
}

}  // namespace
}  // namespace game::testing
