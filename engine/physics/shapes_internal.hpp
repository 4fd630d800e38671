#pragma once
// World-space collision shapes and the exact tests between them (physics internals; not for use
// outside engine/physics). Boxes are oriented (OBB); capsules are swept spheres along a segment.
#include <optional>

#include "engine/math/vector.hpp"

namespace engine::detail {

struct WorldShape {
  enum class Kind { Sphere, Box, Capsule };
  Kind kind = Kind::Sphere;
  Vector3 center{};             // sphere and box centre
  float radius = 0;             // sphere and capsule
  Vector3 axes[3] = {Vector3::Right(), Vector3::Up(), Vector3::Forward()};  // box: unit axes
  Vector3 half{};               // box: half extents along the axes
  Vector3 a{}, b{};             // capsule: the segment
  Vector3 min{}, max{};         // world bounds (axis-aligned)

  static WorldShape Sphere(Vector3 c, float r);
  static WorldShape Box(Vector3 c, const Vector3 (&axes)[3], Vector3 half);
  static WorldShape Capsule(Vector3 a, Vector3 b, float r);
};

// What a collider's shape is made of besides its transform: its own fields. The physics keeps the
// values each shape was built from, to see a field that code changed.
struct ShapeParams {
  Vector3 center{};
  Vector3 size{};
  float radius = 0;
  float height = 0;
  int direction = 0;
  bool operator==(const ShapeParams&) const = default;
};

struct ShapeHit {
  float distance = 0;
  Vector3 normal{};
};

bool BoundsOverlap(const WorldShape& s, const WorldShape& t);
// Touching counts as overlapping.
bool Overlap(const WorldShape& s, const WorldShape& t);
// A unit direction; a ray that starts inside the shape does not hit it.
std::optional<ShapeHit> RaycastShape(const WorldShape& s, Vector3 origin, Vector3 dir, float maxDistance);
// The point itself when it is inside.
Vector3 ClosestPoint(const WorldShape& s, Vector3 p);

// How `s` leaves `t` by the shortest way found: moved by normal × depth (normal unit, depth > 0) the two
// shapes just touch. nullopt when they do not overlap (touching is not overlapping here). Round
// shapes part along the line between their nearest core points, a round shape and a box along the
// box's nearest point (or, with its core inside the box, by separating axes), two boxes by separating
// axes.
struct Penetration {
  Vector3 normal{};
  float depth = 0;
};
std::optional<Penetration> Penetrate(const WorldShape& s, const WorldShape& t);
WorldShape Translated(const WorldShape& s, Vector3 by);

}  // namespace engine::detail
