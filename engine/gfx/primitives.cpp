/*
 * Builds the vertex and index lists of the primitive shapes, centred on the origin with y up. Flat
 * faces come from Quad and Disc, curved sides from Revolve, and each helper appends to the mesh it
 * is given, offsetting its indices by the vertices already there, so shapes can be combined in any
 * order. Triangles run counter-clockwise seen from the side their normal points to; a new shape
 * must keep this for face culling to agree with lighting.
 */
#include "engine/gfx/primitives_internal.hpp"

#include <cmath>
#include <numbers>

namespace engine::gfx {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;

// Indices are 16 bits, so a mesh may hold at most 65536 vertices; a higher index would wrap
// silently. The largest here, the capsule, has 15 x 21 = 315.
uint16_t Index(size_t i) { return static_cast<uint16_t>(i); }

// Corners must go counter-clockwise seen from the tip of n, since the normal is stored as given
// and not derived from them.
void Quad(MeshData& m, Vector3 a, Vector3 b, Vector3 c, Vector3 d, Vector3 n) {
  const size_t base = m.vertices.size();
  for (Vector3 p : {a, b, c, d}) m.vertices.push_back({p.x, p.y, p.z, n.x, n.y, n.z});
  for (size_t i : {0u, 1u, 2u, 0u, 2u, 3u}) m.indices.push_back(Index(base + i));
}

// Faces do not share corners, because each corner needs a different normal per face: 24 vertices
// and 36 indices.
MeshData Box() {
  MeshData m;
  const float h = 0.5f;
  Quad(m, {-h, -h, h}, {h, -h, h}, {h, h, h}, {-h, h, h}, {0, 0, 1});
  Quad(m, {h, -h, -h}, {-h, -h, -h}, {-h, h, -h}, {h, h, -h}, {0, 0, -1});
  Quad(m, {h, -h, h}, {h, -h, -h}, {h, h, -h}, {h, h, h}, {1, 0, 0});
  Quad(m, {-h, -h, -h}, {-h, -h, h}, {-h, h, h}, {-h, h, -h}, {-1, 0, 0});
  Quad(m, {-h, h, h}, {h, h, h}, {h, h, -h}, {-h, h, -h}, {0, 1, 0});
  Quad(m, {-h, -h, -h}, {h, -h, -h}, {h, -h, h}, {-h, -h, h}, {0, -1, 0});
  return m;
}

// A surface of revolution around y: `profile` gives (radius, y, normal radius part, normal y part) for
// v in 0..1 from the bottom to the top; `rings` + 1 rows of `segments` + 1 vertices.
template <class Profile>
void Revolve(MeshData& m, int rings, int segments, Profile profile) {
  const size_t base = m.vertices.size();
  for (int r = 0; r <= rings; ++r) {
    const float v = static_cast<float>(r) / static_cast<float>(rings);
    float radius, y, nr, ny;
    profile(v, radius, y, nr, ny);
    // The last vertex of a row repeats the position of the first, so the quads close the circle
    // without wrapping their indices.
    for (int s = 0; s <= segments; ++s) {
      const float a = 2 * kPi * static_cast<float>(s) / static_cast<float>(segments);
      const float c = std::cos(a), sn = std::sin(a);
      m.vertices.push_back({radius * c, y, radius * sn, nr * c, ny, nr * sn});
    }
  }
  const size_t row = static_cast<size_t>(segments) + 1;
  for (size_t r = 0; r < static_cast<size_t>(rings); ++r)
    for (size_t s = 0; s < static_cast<size_t>(segments); ++s) {
      // Vertex a has b directly above it in the next row. In the sphere, with rows of 21, r = 1
      // and s = 2 give a = 23 and b = 44, so the triangles are 23, 44, 24 and 24, 44, 45.
      const size_t a = base + r * row + s, b = a + row;
      for (size_t i : {a, b, a + 1, a + 1, b, b + 1}) m.indices.push_back(Index(i));
    }
}

// The rim gets its own vertices, as its normals point along y while those of the side it closes
// point outwards.
void Disc(MeshData& m, float y, float radius, int segments, bool up) {
  const size_t centre = m.vertices.size();
  const float ny = up ? 1.0f : -1.0f;
  m.vertices.push_back({0, y, 0, 0, ny, 0});
  for (int s = 0; s <= segments; ++s) {
    const float a = 2 * kPi * static_cast<float>(s) / static_cast<float>(segments);
    m.vertices.push_back({radius * std::cos(a), y, radius * std::sin(a), 0, ny, 0});
  }
  for (size_t s = 0; s < static_cast<size_t>(segments); ++s) {
    const size_t a = centre + 1 + s, b = a + 1;
    // The angle grows from x towards z, which is clockwise seen from above, so the upward disc
    // takes b before a.
    if (up) for (size_t i : {centre, b, a}) m.indices.push_back(Index(i));
    else for (size_t i : {centre, a, b}) m.indices.push_back(Index(i));
  }
}

MeshData Sphere() {
  MeshData m;
  Revolve(m, 12, 20, [](float v, float& r, float& y, float& nr, float& ny) {
    // Latitude from -90 to 90 degrees; its cosine and sine are the unit normal, and half of that
    // is the position.
    const float phi = kPi * (v - 0.5f);
    nr = std::cos(phi);
    ny = std::sin(phi);
    r = 0.5f * nr;
    y = 0.5f * ny;
  });
  return m;
}

MeshData Cylinder() {
  MeshData m;
  Revolve(m, 1, 24, [](float v, float& r, float& y, float& nr, float& ny) {
    r = 0.5f;
    y = v * 2 - 1;
    nr = 1;
    ny = 0;
  });
  Disc(m, 1, 0.5f, 24, true);
  Disc(m, -1, 0.5f, 24, false);
  return m;
}

MeshData Capsule() {
  MeshData m;
  // Two half spheres of radius 0.5 joined by a 1 m tall cylinder: 6 rings each end, 2 between.
  Revolve(m, 14, 20, [](float v, float& r, float& y, float& nr, float& ny) {
    // t is the row number, 0 to 14. Rows 0 to 6 climb the lower half to its equator at y = -0.5;
    // row 7 is clamped to the upper equator at y = 0.5, so the straight wall lies between rows 6
    // and 7. Splitting at 6.5 keeps rounding in t from moving a row to the other half.
    const float t = v * 14;
    float phi, centre;
    if (t <= 6.5f) {
      phi = -kPi / 2 + std::min(t, 6.0f) / 6.0f * (kPi / 2);
      centre = -0.5f;
    } else {
      phi = (std::max(t, 8.0f) - 8.0f) / 6.0f * (kPi / 2);
      centre = 0.5f;
    }
    nr = std::cos(phi);
    ny = std::sin(phi);
    r = 0.5f * nr;
    y = centre + 0.5f * ny;
  });
  return m;
}

MeshData Cone() {
  MeshData m;
  const float slope = 0.5f / 2.0f;  // radius over height
  const float len = std::sqrt(1 + slope * slope);
  Revolve(m, 1, 24, [&](float v, float& r, float& y, float& nr, float& ny) {
    // The small addition keeps the tip's radius above zero, so the top row does not collapse into
    // a single point.
    r = 0.5f * (1 - v) + 1e-4f;
    y = v * 2 - 1;
    // Perpendicular to the side, which moves 0.5 inwards over a height of 2: the direction (1,
    // 0.25) divided by its length.
    nr = 1 / len;
    ny = slope / len;
  });
  Disc(m, -1, 0.5f, 24, false);
  return m;
}

MeshData Plane() {
  MeshData m;
  Quad(m, {-5, 0, 5}, {5, 0, 5}, {5, 0, -5}, {-5, 0, -5}, {0, 1, 0});
  return m;
}

MeshData QuadMesh() {
  MeshData m;
  // Faces -z, so the corners start at +x to stay counter-clockwise from that side.
  Quad(m, {0.5f, -0.5f, 0}, {-0.5f, -0.5f, 0}, {-0.5f, 0.5f, 0}, {0.5f, 0.5f, 0}, {0, 0, -1});
  return m;
}

}  // namespace

MeshData BuildPrimitive(PrimitiveType type) {
  switch (type) {
    case PrimitiveType::Box: return Box();
    case PrimitiveType::Sphere: return Sphere();
    case PrimitiveType::Cylinder: return Cylinder();
    case PrimitiveType::Capsule: return Capsule();
    case PrimitiveType::Cone: return Cone();
    case PrimitiveType::Plane: return Plane();
    case PrimitiveType::Quad: return QuadMesh();
  }
  // Reached only by a value outside the listed types, which is drawn as a box.
  return Box();
}

}  // namespace engine::gfx
