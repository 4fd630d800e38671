#pragma once
// The game's levels in code, built from a small design table: zones of square ground tiles, the
// paintable objects (each with its paint-progress icons), factories with their pads (and rewarded-video
// pads), fenced animals and the buy windows of each zone, the rescue object, the cameras, the HUD and
// its praise word and floating numbers. The three shipped designs are Level01Design..Level03Design; the build lists
// them as the scenes "Level01".."Level03" (BuildLevel01..03).
//
// Coordinates: metres on the ground plane (x right, z forward, y up); the player starts at the origin
// of the start zone. A zone's tiles are 4 x 4 and cover its rectangle; closed zones stay hidden (no
// ground to walk on) until their window is paid. Main thread only.
#include <optional>
#include <string>
#include <vector>

#include "engine/core/scene.hpp"
#include "engine/math/vector.hpp"
#include "game/player/paint_data.hpp"

namespace game {

struct ObjectDesign {
  std::string name;
  engine::Vector3 position;
  std::vector<std::pair<ColorType, float>> paints;  // per material slot
  std::optional<ResourceType> grows;                // items it yields once painted
  int items = 3;                                    // spawn points
  float cooldown = 3;                               // seconds of each growth
  float size = 1;                                   // model scale
};

struct PadDesign {
  engine::Vector3 offset;  // from the factory
  ColorType color = ColorType::Green;  // take pads
};

struct FactoryDesign {
  std::string name;
  engine::Vector3 position;
  bool mixing = false;
  ResourceType input = ResourceType::Strawberry;           // production
  std::pair<ColorType, ColorType> mix{ColorType::Red, ColorType::Yellow};  // mixing inputs
  std::vector<ColorType> outputs;
  engine::Vector3 feedPad{-2.5f, 0, -2};   // production feed pad / mixing pour pad
  std::vector<PadDesign> takePads;
  std::optional<engine::Vector3> adsPad;   // a rewarded-video pad at this offset (production only)
};

// Paintable animals wandering inside a fence.
struct AnimalDesign {
  std::string name;
  std::vector<std::pair<ColorType, float>> paints;  // per material slot
  float speed = 1.2f;                               // units per second
};

struct PenDesign {
  std::vector<engine::Vector3> corners;  // in order, on the ground; the animals start at their centre
  std::vector<AnimalDesign> animals;
};

struct WindowDesign {
  std::string id;  // its stored UUID
  engine::Vector3 position;
  ResourceType resource = ResourceType::Strawberry;
  int price = 3;
  int opens = 1;  // zone index
};

struct DecorationDesign {
  engine::Vector3 position;
  bool randomRotate = true;
};

struct ZoneDesign {
  std::string name;
  float minX, minZ, maxX, maxZ;  // multiples of 4
  std::vector<ObjectDesign> objects;
  std::vector<FactoryDesign> factories;
  std::vector<WindowDesign> windows;
  std::vector<DecorationDesign> decorations;
  std::vector<PenDesign> pens;
};

struct LevelDesign {
  std::string name;
  ColorType startColor = ColorType::Green;
  std::string ambient;            // the looped ambient sound's resource name ("" : none)
  std::vector<ZoneDesign> zones;  // [0] is the start zone
  engine::Vector3 rescuePosition;
  std::vector<std::pair<ColorType, float>> rescuePaints;
};

LevelDesign Level01Design();
LevelDesign Level02Design();
LevelDesign Level03Design();

// Builds the level into the scene being loaded.
void BuildLevel(const LevelDesign& design);
void BuildLevel01(engine::Scene);
void BuildLevel02(engine::Scene);
void BuildLevel03(engine::Scene);

}  // namespace game
