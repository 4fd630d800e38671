/*
 * Tests spheres, oriented boxes and capsules against each other and against rays in world space.
 * The pair tests first compare axis-aligned bounds, then reduce round shapes to a core (a point or
 * a segment) plus a radius, so most cases become a nearest-point distance. Boxes that meet boxes,
 * or that a core reaches into, go through separating axes instead. Overlap answers yes or no and
 * counts touching, while Penetrate also yields the way out and does not. The factories must fill
 * in the bounds, since both pair tests trust them to reject early.
 */
#include <algorithm>
#include <array>
#include <iterator>
#include <utility>
#include <cmath>
#include <limits>

#include "engine/physics/shapes_internal.hpp"

namespace engine::detail {
namespace {

constexpr float kEpsilon = 1e-6f;

float Comp(Vector3 v, int i) { return i == 0 ? v.x : (i == 1 ? v.y : v.z); }

// Measures the point's offset along each box axis and clamps it to the half extent. Inside the box
// nothing is clamped, so the result is the point itself, up to rounding.
Vector3 ClosestOnBox(const WorldShape& box, Vector3 p) {
  Vector3 d = p - box.center;
  Vector3 q = box.center;
  for (int i = 0; i < 3; ++i) {
    float h = Comp(box.half, i);
    float t = std::clamp(Vector3::Dot(d, box.axes[i]), -h, h);
    q += box.axes[i] * t;
  }
  return q;
}

Vector3 ClosestOnSegment(Vector3 a, Vector3 b, Vector3 p) {
  Vector3 ab = b - a;
  float len2 = ab.SqrMagnitude();
  // A segment of almost no length would divide by nearly zero; either end will do as the answer.
  if (len2 < kEpsilon * kEpsilon) return a;
  float t = std::clamp(Vector3::Dot(p - a, ab) / len2, 0.0f, 1.0f);
  return a + ab * t;
}

// The nearest points of segments p1q1 and p2q2 (on the first, on the second).
std::pair<Vector3, Vector3> SegmentSegmentClosest(Vector3 p1, Vector3 q1, Vector3 p2, Vector3 q2) {
  Vector3 d1 = q1 - p1, d2 = q2 - p2, r = p1 - p2;
  float a = d1.SqrMagnitude(), e = d2.SqrMagnitude(), f = Vector3::Dot(d2, r);
  float s = 0, t = 0;
  // a and e are squared lengths, so a segment up to about 0.001 long is treated as a point.
  if (a <= kEpsilon && e <= kEpsilon) return {p1, p2};
  if (a <= kEpsilon) {
    t = std::clamp(f / e, 0.0f, 1.0f);
  } else {
    float c = Vector3::Dot(d1, r);
    if (e <= kEpsilon) {
      s = std::clamp(-c / a, 0.0f, 1.0f);
    } else {
      float b = Vector3::Dot(d1, d2);
      float denom = a * e - b * b;
      // Parallel segments have no single nearest pair and make denom vanish; s = 0 is picked and t
      // follows from it.
      s = denom > kEpsilon ? std::clamp((b * f - c * e) / denom, 0.0f, 1.0f) : 0.0f;
      t = (b * s + f) / e;
      // t was derived from s, so when t has to be clamped, s is solved again for that end of the
      // second segment.
      if (t < 0) {
        t = 0;
        s = std::clamp(-c / a, 0.0f, 1.0f);
      } else if (t > 1) {
        t = 1;
        s = std::clamp((b - c) / a, 0.0f, 1.0f);
      }
    }
  }
  return {p1 + d1 * s, p2 + d2 * t};
}

// Squared distance between segments p1q1 and p2q2.
float SegmentSegmentSqr(Vector3 p1, Vector3 q1, Vector3 p2, Vector3 q2) {
  auto [x, y] = SegmentSegmentClosest(p1, q1, p2, q2);
  return (x - y).SqrMagnitude();
}

// The point of segment ab nearest to a box: the distance to the box is convex along the segment, so
// a golden-section search finds its minimum. Returns the segment's parameter (0 at a, 1 at b).
float SegmentBoxClosest(Vector3 a, Vector3 b, const WorldShape& box) {
  auto f = [&](float t) {
    Vector3 p = a + (b - a) * t;
    return (p - ClosestOnBox(box, p)).SqrMagnitude();
  };
  // The golden ratio lets one of the two inner samples be reused when the interval shrinks, so
  // each round evaluates f once.
  constexpr float kRatio = 0.6180339887f;
  float lo = 0, hi = 1;
  float x1 = hi - kRatio * (hi - lo), x2 = lo + kRatio * (hi - lo);
  float f1 = f(x1), f2 = f(x2);
  // Each round keeps about 0.618 of the interval; after 48 rounds it is near 1e-10 wide, below
  // what a float parameter near 1 can resolve.
  for (int i = 0; i < 48; ++i) {
    if (f1 <= f2) {
      hi = x2;
      x2 = x1;
      f2 = f1;
      x1 = hi - kRatio * (hi - lo);
      f1 = f(x1);
    } else {
      lo = x1;
      x1 = x2;
      f1 = f2;
      x2 = lo + kRatio * (hi - lo);
      f2 = f(x2);
    }
  }
  // The inner samples only approach the ends, so 0 and 1 are tried exactly. Pairs compare by
  // distance first, then by parameter, so a tie goes to the smaller parameter.
  std::pair<float, float> best[] = {{f1, x1}, {f2, x2}, {f(0), 0.0f}, {f(1), 1.0f}};
  return std::min_element(std::begin(best), std::end(best))->second;
}

// Squared distance between a segment and a box.
float SegmentBoxSqr(Vector3 a, Vector3 b, const WorldShape& box) {
  Vector3 p = a + (b - a) * SegmentBoxClosest(a, b, box);
  return (p - ClosestOnBox(box, p)).SqrMagnitude();
}

// Separating-axis test of two oriented boxes.
bool BoxBox(const WorldShape& A, const WorldShape& B) {
  float R[3][3], AbsR[3][3];
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) {
      R[i][j] = Vector3::Dot(A.axes[i], B.axes[j]);
      // Two nearly parallel edges give a cross product near zero, where rounding alone could look
      // like a gap. The small addition biases such cases towards overlap.
      AbsR[i][j] = std::fabs(R[i][j]) + kEpsilon;
    }
  Vector3 tw = B.center - A.center;
  // The offset between the centres is expressed in A's axes, the frame in which R describes B. The
  // tests below rely on both sharing it.
  float t[3] = {Vector3::Dot(tw, A.axes[0]), Vector3::Dot(tw, A.axes[1]), Vector3::Dot(tw, A.axes[2])};
  float a[3] = {A.half.x, A.half.y, A.half.z};
  float b[3] = {B.half.x, B.half.y, B.half.z};
  for (int i = 0; i < 3; ++i) {
    float rb = b[0] * AbsR[i][0] + b[1] * AbsR[i][1] + b[2] * AbsR[i][2];
    // Strictly greater, here and in the tests below, so boxes that just touch still count as
    // overlapping.
    if (std::fabs(t[i]) > a[i] + rb) return false;
  }
  for (int j = 0; j < 3; ++j) {
    float ra = a[0] * AbsR[0][j] + a[1] * AbsR[1][j] + a[2] * AbsR[2][j];
    if (std::fabs(t[0] * R[0][j] + t[1] * R[1][j] + t[2] * R[2][j]) > ra + b[j]) return false;
  }
  // Edge against edge: the axis is A's axis i crossed with B's axis j. It is not normalized, which
  // is fine because both sides of the comparison scale alike.
  for (int i = 0; i < 3; ++i) {
    int i1 = (i + 1) % 3, i2 = (i + 2) % 3;
    for (int j = 0; j < 3; ++j) {
      int j1 = (j + 1) % 3, j2 = (j + 2) % 3;
      float ra = a[i1] * AbsR[i2][j] + a[i2] * AbsR[i1][j];
      float rb = b[j1] * AbsR[i][j2] + b[j2] * AbsR[i][j1];
      if (std::fabs(t[i2] * R[i1][j] - t[i1] * R[i2][j]) > ra + rb) return false;
    }
  }
  return true;
}

// Solves t² + 2bt + cc = 0, which holds for a unit direction. From 5 units away straight at a
// sphere of radius 1: b = -5, cc = 24, disc = 1, so the hit is at t = 4.
std::optional<ShapeHit> RaySphere(Vector3 c, float r, Vector3 o, Vector3 d) {
  Vector3 m = o - c;
  float b = Vector3::Dot(m, d);
  float cc = m.SqrMagnitude() - r * r;
  if (cc <= 0 || b > 0) return std::nullopt;  // inside, or pointing away
  float disc = b * b - cc;
  if (disc < 0) return std::nullopt;
  float t = -b - std::sqrt(disc);
  if (t < 0) t = 0;
  return ShapeHit{t, ((o + d * t) - c).Normalized()};
}

// Clips the ray against the three pairs of parallel faces. tmin is the latest entry and tmax the
// earliest exit; once entry comes after exit, the ray misses. The axis of the latest entry gives
// the normal.
std::optional<ShapeHit> RayBox(const WorldShape& box, Vector3 o, Vector3 d) {
  Vector3 rel = o - box.center;
  float tmin = -std::numeric_limits<float>::infinity(), tmax = std::numeric_limits<float>::infinity();
  int axis = -1;
  float sign = 1;
  bool inside = true;
  for (int i = 0; i < 3; ++i) {
    float h = Comp(box.half, i);
    float oi = Vector3::Dot(rel, box.axes[i]);
    float di = Vector3::Dot(d, box.axes[i]);
    if (std::fabs(oi) > h) inside = false;
    // A ray parallel to these faces never crosses them: it misses when it starts outside them,
    // otherwise they set no limit.
    if (std::fabs(di) < kEpsilon) {
      if (std::fabs(oi) > h) return std::nullopt;
      continue;
    }
    float t1 = (-h - oi) / di, t2 = (h - oi) / di;
    float s = -1;  // entering through the -h face
    // Against the axis the far face comes first in the formula. With h = 1, oi = 5, di = -1, t1 =
    // 6 and t2 = 4; after the swap the ray enters at 4 through the +h face.
    if (t1 > t2) {
      std::swap(t1, t2);
      s = 1;
    }
    if (t1 > tmin) {
      tmin = t1;
      axis = i;
      sign = s;
    }
    tmax = std::min(tmax, t2);
    if (tmin > tmax) return std::nullopt;
  }
  // A negative entry distance here means the box lies behind the start.
  if (inside || axis < 0 || tmin < 0) return std::nullopt;
  return ShapeHit{tmin, box.axes[axis] * sign};
}

std::optional<ShapeHit> RayCapsule(const WorldShape& cap, Vector3 o, Vector3 d) {
  Vector3 closest = ClosestOnSegment(cap.a, cap.b, o);
  // Needed before the parts are tried: a start inside the cylinder but outside both end spheres
  // could otherwise report a hit on an end sphere from within.
  if ((o - closest).SqrMagnitude() <= cap.radius * cap.radius) return std::nullopt;
  std::optional<ShapeHit> best;
  auto consider = [&](std::optional<ShapeHit> h) {
    if (h && (!best || h->distance < best->distance)) best = h;
  };
  consider(RaySphere(cap.a, cap.radius, o, d));
  consider(RaySphere(cap.b, cap.radius, o, d));
  Vector3 ab = cap.b - cap.a;
  float len = ab.Magnitude();
  if (len > kEpsilon) {
    Vector3 n = ab / len;
    Vector3 ao = o - cap.a;
    // With the part along the capsule's axis removed from ray and offset, the side becomes a
    // circle in a plane, solved as a quadratic. A ray along the axis leaves A near 0 and can only
    // hit the end spheres.
    Vector3 dp = d - n * Vector3::Dot(d, n);
    Vector3 op = ao - n * Vector3::Dot(ao, n);
    float A = dp.SqrMagnitude(), B = 2 * Vector3::Dot(op, dp), C = op.SqrMagnitude() - cap.radius * cap.radius;
    float disc = B * B - 4 * A * C;
    if (A > kEpsilon && disc >= 0) {
      float t = (-B - std::sqrt(disc)) / (2 * A);
      float s = Vector3::Dot(ao + d * t, n);
      // s is how far along the segment the side is hit; beyond 0..len the infinite cylinder is not
      // part of the capsule.
      if (t >= 0 && s >= 0 && s <= len) consider(ShapeHit{t, (op + dp * t).Normalized()});
    }
  }
  return best;
}

// ---- penetration: how far, and which way, a shape must move to leave another ----

// Interval of a shape along a unit axis.
struct Interval {
  float lo, hi;
};

Interval Project(const WorldShape& s, Vector3 axis) {
  switch (s.kind) {
    case WorldShape::Kind::Sphere: {
      float c = Vector3::Dot(s.center, axis);
      return {c - s.radius, c + s.radius};
    }
    case WorldShape::Kind::Box: {
      float c = Vector3::Dot(s.center, axis);
      // A box reaches along the axis by the sum of its half extents, each weighted by how far its
      // own axis leans that way.
      float r = std::fabs(Vector3::Dot(s.axes[0], axis)) * s.half.x + std::fabs(Vector3::Dot(s.axes[1], axis)) * s.half.y +
                std::fabs(Vector3::Dot(s.axes[2], axis)) * s.half.z;
      return {c - r, c + r};
    }
    case WorldShape::Kind::Capsule: {
      float a = Vector3::Dot(s.a, axis), b = Vector3::Dot(s.b, axis);
      return {std::min(a, b) - s.radius, std::max(a, b) + s.radius};
    }
  }
  return {0, 0};
}

// The separating-axis answer over `axes` (unit or zero; zero ones are skipped): the axis and side
// with the shortest way out for `s`; nullopt when some axis separates them.
template <size_t N>
std::optional<Penetration> LeastOverlap(const WorldShape& s, const WorldShape& t, const std::array<Vector3, N>& axes) {
  std::optional<Penetration> best;
  for (const Vector3& axis : axes) {
    if (axis.SqrMagnitude() < 0.5f) continue;
    Interval is = Project(s, axis), it = Project(t, axis);
    // With s spanning 0..2 and t spanning 1..5, up is 5 and down is 1, so s leaves by moving 1
    // along -axis.
    float up = it.hi - is.lo;    // move s along +axis
    float down = is.hi - it.lo;  // move s along -axis
    if (up <= 0 || down <= 0) return std::nullopt;
    Penetration p = up <= down ? Penetration{axis, up} : Penetration{-axis, down};
    // Strictly less, so on equal depths the axis listed earlier wins.
    if (!best || p.depth < best->depth) best = p;
  }
  return best;
}

// The cross product of nearly parallel axes is mostly rounding noise; returning zero makes
// LeastOverlap skip it rather than trust a random direction.
Vector3 UnitOrZero(Vector3 v) {
  float m = v.Magnitude();
  return m > 1e-4f ? v / m : Vector3::Zero();
}

// Two round cores (points or segments) nearest at x (of s) and y (of t).
std::optional<Penetration> RoundRound(Vector3 x, Vector3 y, float rr, Vector3 fallback) {
  Vector3 d = x - y;
  float d2 = d.SqrMagnitude();
  if (d2 >= rr * rr) return std::nullopt;
  float dist = std::sqrt(d2);
  // Coinciding cores define no direction, so the caller's fallback is used with the full sum of
  // radii as depth.
  if (dist < kEpsilon) return Penetration{fallback, rr};
  return Penetration{d / dist, rr - dist};
}

// A sphere or capsule `s` against a box.
std::optional<Penetration> RoundBox(const WorldShape& s, const WorldShape& box) {
  const bool capsule = s.kind == WorldShape::Kind::Capsule;
  Vector3 a = capsule ? s.a : s.center, b = capsule ? s.b : s.center;
  // A sphere has a == b and serves as its own nearest point, so the search is needed for capsules
  // only.
  Vector3 p = capsule ? a + (b - a) * SegmentBoxClosest(a, b, box) : a;
  Vector3 q = ClosestOnBox(box, p);
  float d2 = (p - q).SqrMagnitude();
  // Within 1e-4 of the box the difference p - q is too short to give a reliable direction, so such
  // a core is handled as if it were inside.
  if (d2 > 1e-8f) {
    if (d2 >= s.radius * s.radius) return std::nullopt;
    float dist = std::sqrt(d2);
    return Penetration{(p - q) / dist, s.radius - dist};
  }
  // The core reaches into the box: the box's faces, and for a capsule the planes along its segment.
  Vector3 dir = UnitOrZero(b - a);
  // For a sphere dir is zero, so the last three axes are zero as well and just the face axes
  // count.
  return LeastOverlap(s, box, std::array<Vector3, 6>{box.axes[0], box.axes[1], box.axes[2],
                                                     UnitOrZero(Vector3::Cross(dir, box.axes[0])),
                                                     UnitOrZero(Vector3::Cross(dir, box.axes[1])),
                                                     UnitOrZero(Vector3::Cross(dir, box.axes[2]))});
}

// Fifteen axes: three faces of each box, then nine edge pairs at 6 + 3i + j, up to index 14. Faces
// come first, so they win ties against edge axes.
std::optional<Penetration> BoxBoxPenetration(const WorldShape& s, const WorldShape& t) {
  std::array<Vector3, 15> axes;
  for (int i = 0; i < 3; ++i) {
    axes[static_cast<size_t>(i)] = s.axes[i];
    axes[static_cast<size_t>(3 + i)] = t.axes[i];
    for (int j = 0; j < 3; ++j) axes[static_cast<size_t>(6 + 3 * i + j)] = UnitOrZero(Vector3::Cross(s.axes[i], t.axes[j]));
  }
  return LeastOverlap(s, t, axes);
}

Penetration Flip(Penetration p) { return {-p.normal, p.depth}; }

}  // namespace

// Picks a method by the pair of kinds. The resulting normal must point the way s has to move,
// whichever argument the helper took first.
std::optional<Penetration> Penetrate(const WorldShape& s, const WorldShape& t) {
  using K = WorldShape::Kind;
  if (!BoundsOverlap(s, t)) return std::nullopt;
  // Concentric round shapes part sideways.
  const Vector3 fallback = Vector3::Right();
  auto core = [](const WorldShape& x, Vector3 near) {
    return x.kind == K::Capsule ? ClosestOnSegment(x.a, x.b, near) : x.center;
  };
  std::optional<Penetration> p;
  if (s.kind == K::Box && t.kind == K::Box) {
    p = BoxBoxPenetration(s, t);
  } else if (t.kind == K::Box) {
    p = RoundBox(s, t);
  } else if (s.kind == K::Box) {
    // RoundBox tells how its first argument, here t, gets out; moving s instead needs the opposite
    // direction.
    if (auto q = RoundBox(t, s)) p = Flip(*q);
  } else if (s.kind == K::Capsule && t.kind == K::Capsule) {
    auto [x, y] = SegmentSegmentClosest(s.a, s.b, t.a, t.b);
    p = RoundRound(x, y, s.radius + t.radius, fallback);
  } else {
    // sphere against sphere or capsule, capsule against sphere
    Vector3 x = s.kind == K::Sphere ? s.center : core(s, t.center);
    // At least one of the two is a sphere here, whose core is a single point, so one nearest-point
    // query on the other core is enough.
    Vector3 y = core(t, x);
    p = RoundRound(x, y, s.radius + t.radius, fallback);
  }
  // Written as a negation so that a NaN depth is rejected along with zero and negative ones.
  if (p && !(p->depth > 0)) return std::nullopt;
  return p;
}

// Moves the points of all kinds and the bounds together, so the copy stays consistent without
// checking its kind; axes, extents and radius do not depend on position.
WorldShape Translated(const WorldShape& s, Vector3 by) {
  WorldShape out = s;
  out.center += by;
  out.a += by;
  out.b += by;
  out.min += by;
  out.max += by;
  return out;
}

WorldShape WorldShape::Sphere(Vector3 c, float r) {
  WorldShape s;
  s.kind = Kind::Sphere;
  s.center = c;
  s.radius = r;
  s.min = c - Vector3{r, r, r};
  s.max = c + Vector3{r, r, r};
  return s;
}

WorldShape WorldShape::Box(Vector3 c, const Vector3 (&axes)[3], Vector3 half) {
  WorldShape s;
  s.kind = Kind::Box;
  s.center = c;
  s.half = half;
  Vector3 ext{};
  for (int i = 0; i < 3; ++i) {
    s.axes[i] = axes[i];
    Vector3 e = axes[i] * Comp(half, i);
    // Summing absolute components gives the tightest axis-aligned bounds. A box with half extents
    // of 1 turned 45 degrees about z reaches 0.707 + 0.707 = 1.414 along x and y.
    ext += Vector3{std::fabs(e.x), std::fabs(e.y), std::fabs(e.z)};
  }
  s.min = c - ext;
  s.max = c + ext;
  return s;
}

WorldShape WorldShape::Capsule(Vector3 a, Vector3 b, float r) {
  WorldShape s;
  s.kind = Kind::Capsule;
  s.a = a;
  s.b = b;
  s.radius = r;
  s.center = (a + b) * 0.5f;
  s.min = Vector3{std::min(a.x, b.x) - r, std::min(a.y, b.y) - r, std::min(a.z, b.z) - r};
  s.max = Vector3{std::max(a.x, b.x) + r, std::max(a.y, b.y) + r, std::max(a.z, b.z) + r};
  return s;
}

// The comparisons include equality, as Overlap needs for touching shapes.
bool BoundsOverlap(const WorldShape& s, const WorldShape& t) {
  return s.min.x <= t.max.x && t.min.x <= s.max.x && s.min.y <= t.max.y && t.min.y <= s.max.y &&
         s.min.z <= t.max.z && t.min.z <= s.max.z;
}

bool Overlap(const WorldShape& s, const WorldShape& t) {
  using K = WorldShape::Kind;
  if (!BoundsOverlap(s, t)) return false;
  // Swapping leaves six pairs to handle below and relies on the declared order of Kind; reordering
  // the enum would send pairs to the wrong case.
  if (s.kind > t.kind) return Overlap(t, s);  // order: sphere, box, capsule
  const float rr = s.radius + t.radius;
  switch (s.kind) {
    case K::Sphere:
      switch (t.kind) {
        case K::Sphere: return (s.center - t.center).SqrMagnitude() <= rr * rr;
        case K::Box: return (s.center - ClosestOnBox(t, s.center)).SqrMagnitude() <= s.radius * s.radius;
        case K::Capsule: return (s.center - ClosestOnSegment(t.a, t.b, s.center)).SqrMagnitude() <= rr * rr;
      }
      break;
    case K::Box:
      if (t.kind == K::Box) return BoxBox(s, t);
      return SegmentBoxSqr(t.a, t.b, s) <= t.radius * t.radius;
    case K::Capsule:
      return SegmentSegmentSqr(s.a, s.b, t.a, t.b) <= rr * rr;
  }
  return false;
}

std::optional<ShapeHit> RaycastShape(const WorldShape& s, Vector3 origin, Vector3 dir, float maxDistance) {
  std::optional<ShapeHit> hit;
  switch (s.kind) {
    case WorldShape::Kind::Sphere: hit = RaySphere(s.center, s.radius, origin, dir); break;
    case WorldShape::Kind::Box: hit = RayBox(s, origin, dir); break;
    case WorldShape::Kind::Capsule: hit = RayCapsule(s, origin, dir); break;
  }
  // The limit is applied after the nearest hit is known; a hit at exactly maxDistance counts.
  if (hit && hit->distance > maxDistance) return std::nullopt;
  return hit;
}

Vector3 ClosestPoint(const WorldShape& s, Vector3 p) {
  switch (s.kind) {
    case WorldShape::Kind::Box: return ClosestOnBox(s, p);
    case WorldShape::Kind::Sphere:
    case WorldShape::Kind::Capsule: {
      Vector3 core = s.kind == WorldShape::Kind::Sphere ? s.center : ClosestOnSegment(s.a, s.b, p);
      Vector3 off = p - core;
      // Returning early also keeps a point that lies on the core away from normalizing a zero
      // offset.
      if (off.SqrMagnitude() <= s.radius * s.radius) return p;
      return core + off.Normalized() * s.radius;
    }
  }
  return p;
}

}  // namespace engine::detail
