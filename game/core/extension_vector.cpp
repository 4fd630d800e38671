#include "game/core/extension_vector.hpp"

#include <cmath>
#include <numbers>

namespace game {
namespace {

constexpr float kRad2Deg = 180.0f / std::numbers::pi_v<float>;

// AB and CD as (x, y) pairs. Moves along CD to where it meets the line AB:
// g(P) = (P.x - A.x) + (P.y - A.y) * q is 0 on AB (or P.y - A.y when AB is level), so
// t = g(C) / (g(C) - g(D)).
std::optional<engine::Vector2> CrossPlane(engine::Vector2 A, engine::Vector2 B, engine::Vector2 C,
                                          engine::Vector2 D) {
  if (A == B) return std::nullopt;  // no line through one point
  float f = 0;
  float s = 0;
  if (B.y - A.y != 0) {
    const float q = (B.x - A.x) / (A.y - B.y);
    f = (C.x - A.x) + (C.y - A.y) * q;
    s = (C.x - D.x) + (C.y - D.y) * q;
  } else {
    f = C.y - A.y;
    s = C.y - D.y;
  }
  if (s == 0) return std::nullopt;  // parallel, collinear, or C == D
  const float t = f / s;
  const engine::Vector2 point = C + (D - C) * t;
  if (!std::isfinite(point.x) || !std::isfinite(point.y)) return std::nullopt;
  return point;
}

// Sign of a value: -1, 0 or 1. Comparing signs (not the product) keeps tiny or huge values exact.
int Sign(float v) { return (v > 0) - (v < 0); }

}  // namespace

float ExtensionVector::Angle(engine::Vector2 direction) { return std::atan2(direction.y, direction.x) * kRad2Deg; }

float ExtensionVector::Angle(engine::Vector3 direction) { return std::atan2(direction.z, direction.x) * kRad2Deg; }

float ExtensionVector::Direction(engine::Vector2 start, engine::Vector2 target) { return Angle(start - target); }

std::optional<engine::Vector2> ExtensionVector::Cross(engine::Vector2 A, engine::Vector2 B, engine::Vector2 C,
                                                      engine::Vector2 D) {
  return CrossPlane(A, B, C, D);
}

std::optional<engine::Vector3> ExtensionVector::Cross(engine::Vector3 A, engine::Vector3 B, engine::Vector3 C,
                                                      engine::Vector3 D) {
  auto flat = [](engine::Vector3 v) { return engine::Vector2{v.x, v.z}; };
  const auto point = CrossPlane(flat(A), flat(B), flat(C), flat(D));
  if (!point) return std::nullopt;
  return engine::Vector3{point->x, 0, point->y};
}

bool ExtensionVector::IsPointsOnDifferentSides(engine::Vector3 p1, engine::Vector3 p2, engine::Vector3 p3,
                                               engine::Vector3 p4) {
  const engine::Vector3 d = p2 - p1;
  const engine::Vector3 n{-d.z, d.y, d.x};
  const int s3 = Sign(engine::Vector3::Dot(n, p3 - p1));
  const int s4 = Sign(engine::Vector3::Dot(n, p4 - p1));
  return s3 * s4 < 0;
}

bool ExtensionVector::AreLineSegmentsIntersectingDotProduct(engine::Vector3 p1, engine::Vector3 p2,
                                                            engine::Vector3 p3, engine::Vector3 p4) {
  return IsPointsOnDifferentSides(p1, p2, p3, p4) && IsPointsOnDifferentSides(p3, p4, p1, p2);
}

}  // namespace game
