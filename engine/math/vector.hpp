#pragma once
// Small value types for positions, directions, rotations and colours. Units: metres, degrees at the
// API edges (Euler angles), radians inside.
#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine {

struct Vector2 {
  float x = 0, y = 0;
  constexpr Vector2 operator+(Vector2 o) const { return {x + o.x, y + o.y}; }
  constexpr Vector2 operator-(Vector2 o) const { return {x - o.x, y - o.y}; }
  constexpr Vector2 operator*(float s) const { return {x * s, y * s}; }
  constexpr bool operator==(const Vector2&) const = default;
  float Magnitude() const { return std::sqrt(x * x + y * y); }
};

struct Vector3 {
  float x = 0, y = 0, z = 0;
  static constexpr Vector3 Zero() { return {0, 0, 0}; }
  static constexpr Vector3 One() { return {1, 1, 1}; }
  static constexpr Vector3 Up() { return {0, 1, 0}; }
  static constexpr Vector3 Forward() { return {0, 0, 1}; }
  static constexpr Vector3 Right() { return {1, 0, 0}; }
  constexpr Vector3 operator+(Vector3 o) const { return {x + o.x, y + o.y, z + o.z}; }
  constexpr Vector3 operator-(Vector3 o) const { return {x - o.x, y - o.y, z - o.z}; }
  constexpr Vector3 operator-() const { return {-x, -y, -z}; }
  constexpr Vector3 operator*(float s) const { return {x * s, y * s, z * s}; }
  constexpr Vector3 operator/(float s) const { return {x / s, y / s, z / s}; }
  constexpr Vector3& operator+=(Vector3 o) { return *this = *this + o; }
  constexpr Vector3& operator-=(Vector3 o) { return *this = *this - o; }
  constexpr bool operator==(const Vector3&) const = default;
  float Magnitude() const { return std::sqrt(x * x + y * y + z * z); }
  constexpr float SqrMagnitude() const { return x * x + y * y + z * z; }
  Vector3 Normalized() const {
    float m = Magnitude();
    return m > 1e-6f ? *this / m : Zero();
  }
  static constexpr Vector3 Scale(Vector3 a, Vector3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
  static constexpr float Dot(Vector3 a, Vector3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
  static constexpr Vector3 Cross(Vector3 a, Vector3 b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
  }
  static float Distance(Vector3 a, Vector3 b) { return (a - b).Magnitude(); }
  static constexpr Vector3 Lerp(Vector3 a, Vector3 b, float t) { return a + (b - a) * t; }
  // From `current` straight towards `target` by at most maxDistanceDelta, landing exactly on the
  // target when it is within that step (a negative delta moves away).
  static Vector3 MoveTowards(Vector3 current, Vector3 target, float maxDistanceDelta) {
    const Vector3 d = target - current;
    const float sqr = d.SqrMagnitude();
    if (sqr == 0 || (maxDistanceDelta >= 0 && sqr <= maxDistanceDelta * maxDistanceDelta)) return target;
    return current + d / std::sqrt(sqr) * maxDistanceDelta;
  }
};

constexpr Vector3 operator*(float s, Vector3 v) { return v * s; }

// Unit quaternion; Euler angles in degrees, applied Z, then X, then Y (the usual game-engine order).
struct Quaternion {
  float x = 0, y = 0, z = 0, w = 1;
  static constexpr Quaternion Identity() { return {0, 0, 0, 1}; }
  constexpr bool operator==(const Quaternion&) const = default;

  constexpr Quaternion operator*(Quaternion q) const {
    return {w * q.x + x * q.w + y * q.z - z * q.y, w * q.y - x * q.z + y * q.w + z * q.x,
            w * q.z + x * q.y - y * q.x + z * q.w, w * q.w - x * q.x - y * q.y - z * q.z};
  }
  constexpr Vector3 operator*(Vector3 v) const {
    Vector3 u{x, y, z};
    Vector3 t = Vector3::Cross(u, v) * 2.0f;
    return v + t * w + Vector3::Cross(u, t);
  }
  constexpr Quaternion Inverse() const { return {-x, -y, -z, w}; }

  static Quaternion AngleAxis(float degrees, Vector3 axis) {
    Vector3 a = axis.Normalized();
    float h = degrees * std::numbers::pi_v<float> / 360.0f;
    float s = std::sin(h);
    return {a.x * s, a.y * s, a.z * s, std::cos(h)};
  }
  static Quaternion Euler(float xDeg, float yDeg, float zDeg) {
    return AngleAxis(yDeg, Vector3::Up()) * AngleAxis(xDeg, Vector3::Right()) * AngleAxis(zDeg, Vector3::Forward());
  }
  static Quaternion Euler(Vector3 e) { return Euler(e.x, e.y, e.z); }

  static constexpr float Dot(Quaternion a, Quaternion b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }
  Quaternion Normalized() const {
    float m = std::sqrt(Dot(*this, *this));
    return m > 1e-9f ? Quaternion{x / m, y / m, z / m, w / m} : Identity();
  }
  // The angle in degrees between two rotations (0..180).
  static float Angle(Quaternion a, Quaternion b) {
    float d = std::fabs(Dot(a.Normalized(), b.Normalized()));
    return d >= 1.0f ? 0.0f : 2.0f * std::acos(d) * 180.0f / std::numbers::pi_v<float>;
  }
  // Spherical interpolation along the shorter arc; t is clamped to 0..1.
  static Quaternion Slerp(Quaternion a, Quaternion b, float t) {
    t = t < 0 ? 0 : (t > 1 ? 1 : t);
    float d = Dot(a, b);
    if (d < 0) {
      b = {-b.x, -b.y, -b.z, -b.w};
      d = -d;
    }
    if (d > 0.9995f)  // nearly the same: a straight line is exact enough and avoids 0/0
      return Quaternion{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t}.Normalized();
    float theta = std::acos(d);
    float s0 = std::sin((1 - t) * theta) / std::sin(theta);
    float s1 = std::sin(t * theta) / std::sin(theta);
    return {a.x * s0 + b.x * s1, a.y * s0 + b.y * s1, a.z * s0 + b.z * s1, a.w * s0 + b.w * s1};
  }
  // From `from` towards `to` by at most maxDegrees (never past `to`).
  static Quaternion RotateTowards(Quaternion from, Quaternion to, float maxDegrees) {
    float angle = Angle(from, to);
    if (angle <= 0.0f) return to;
    return Slerp(from, to, std::min(1.0f, maxDegrees / angle));
  }
  // The rotation that looks along `forward` with `up` as near to up as it can be; identity for a zero
  // forward, and a safe up when forward is parallel to it.
  static Quaternion LookRotation(Vector3 forward, Vector3 up = Vector3::Up()) {
    Vector3 f = forward.Normalized();
    if (f.SqrMagnitude() < 1e-12f) return Identity();
    Vector3 r = Vector3::Cross(up, f);
    if (r.SqrMagnitude() < 1e-12f) r = Vector3::Cross(std::fabs(f.z) < 0.9f ? Vector3::Forward() : Vector3::Right(), f);
    r = r.Normalized();
    Vector3 u = Vector3::Cross(f, r);
    // Columns r, u, f form the rotation matrix; convert it to a quaternion.
    float trace = r.x + u.y + f.z;
    Quaternion q;
    if (trace > 0) {
      float s = std::sqrt(trace + 1.0f) * 2;
      q = {(u.z - f.y) / s, (f.x - r.z) / s, (r.y - u.x) / s, 0.25f * s};
    } else if (r.x > u.y && r.x > f.z) {
      float s = std::sqrt(1.0f + r.x - u.y - f.z) * 2;
      q = {0.25f * s, (u.x + r.y) / s, (f.x + r.z) / s, (u.z - f.y) / s};
    } else if (u.y > f.z) {
      float s = std::sqrt(1.0f + u.y - r.x - f.z) * 2;
      q = {(u.x + r.y) / s, 0.25f * s, (f.y + u.z) / s, (f.x - r.z) / s};
    } else {
      float s = std::sqrt(1.0f + f.z - r.x - u.y) * 2;
      q = {(f.x + r.z) / s, (f.y + u.z) / s, 0.25f * s, (r.y - u.x) / s};
    }
    return q.Normalized();
  }
};

inline bool ApproximatelyEqual(Vector3 a, Vector3 b, float eps = 1e-4f) { return (a - b).Magnitude() <= eps; }

struct Color {
  float r = 1, g = 1, b = 1, a = 1;
  constexpr bool operator==(const Color&) const = default;
};

}  // namespace engine
