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

}  // namespace engine::detail
