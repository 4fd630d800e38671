#pragma once
// Plane geometry: angles in degrees (-180 to 180, from the two-argument arc tangent), the crossing
// point of two lines, and the side and segment-crossing tests the animals' areas use.
//   if (ExtensionVector::AreLineSegmentsIntersectingDotProduct(from, to, edgeA, edgeB)) ...
//   if (auto p = ExtensionVector::Cross(a, b, c, d)) Use(*p);   // nullopt: no single crossing point
// The three-dimensional forms work in the x-z plane.
#include <optional>

#include "engine/math/vector.hpp"

namespace game {

class ExtensionVector {
 public:
  // Angle of (x, y): atan2(y, x).
  static float Angle(engine::Vector2 direction);
  // Angle of (x, z): atan2(z, x).
  static float Angle(engine::Vector3 direction);
  // Angle of start - target.
  static float Direction(engine::Vector2 start, engine::Vector2 target);

  // The point where the lines AB and CD meet. Nothing when they do not meet in one point: parallel
  // or collinear lines, or a "line" whose two points are the same.
  static std::optional<engine::Vector2> Cross(engine::Vector2 A, engine::Vector2 B, engine::Vector2 C,
                                              engine::Vector2 D);
  // The same in the x-z plane (y is ignored); the point has y = 0.
  static std::optional<engine::Vector3> Cross(engine::Vector3 A, engine::Vector3 B, engine::Vector3 C,
                                              engine::Vector3 D);

  // Whether p3 and p4 lie strictly on different sides of the line p1 p2 (a point on the line does
  // not). With d = p2 - p1 and n = (-d.z, d.y, d.x), the signs of n.(p3 - p1) and n.(p4 - p1) differ.
  static bool IsPointsOnDifferentSides(engine::Vector3 p1, engine::Vector3 p2, engine::Vector3 p3,
                                       engine::Vector3 p4);
  // Whether the segments p1 p2 and p3 p4 cross: each one's ends lie strictly on different sides of
  // the other's line. Segments that only touch, or that lie on one line, do not cross.
  static bool AreLineSegmentsIntersectingDotProduct(engine::Vector3 p1, engine::Vector3 p2, engine::Vector3 p3,
                                                    engine::Vector3 p4);
};

}  // namespace game
