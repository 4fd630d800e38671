#include "game/core/extension_mesh.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <vector>

namespace game::testing {
namespace {

using engine::Vector3;
using Key = ExtensionMesh::VertexKey;

void ExpectNear(Vector3 actual, Vector3 expected) {
  EXPECT_NEAR(actual.x, expected.x, 1e-5f);
  EXPECT_NEAR(actual.y, expected.y, 1e-5f);
  EXPECT_NEAR(actual.z, expected.z, 1e-5f);
}

// Two triangles meeting at a right angle along the edge (0,0,0)-(1,0,0), each with its own copy of
// the edge's two vertices, as a hard-edged model stores them: the floor (vertices 0-2, normal +y) and
// the wall (vertices 3-5, normal -z; 3 and 4 sit where 0 and 2 do).
Mesh Corner() {
  Mesh mesh;
  mesh.vertices = {
      {0, 0, 0}, {0, 0, 1}, {1, 0, 0},  // floor
      {0, 0, 0}, {1, 0, 0}, {0, 1, 0},  // wall
      {5, 5, 5},                        // used by no triangle
  };
  mesh.SetTriangles({0, 1, 2}, 0);
  mesh.SetTriangles({3, 5, 4}, 1);
  return mesh;
}

TEST(ExtensionMeshTest, FaceNormalsOfTheFixture) {
  Mesh mesh = Corner();
  ExtensionMesh::RecalculateNormals(mesh, 0);
  ASSERT_EQ(mesh.normals.size(), 7u);
  ExpectNear(mesh.normals[2], {0, 1, 0});   // floor only
  ExpectNear(mesh.normals[5], {0, 0, -1});  // wall only
  ExpectNear(mesh.normals[6], {0, 0, 0});   // no triangle
}

TEST(ExtensionMeshTest, AngleZeroKeepsTheEdgeHard) {
  Mesh mesh = Corner();
  ExtensionMesh::RecalculateNormals(mesh, 0);
  for (size_t floorVertex : {0u, 1u, 2u}) ExpectNear(mesh.normals[floorVertex], {0, 1, 0});
  for (size_t wallVertex : {3u, 4u, 5u}) ExpectNear(mesh.normals[wallVertex], {0, 0, -1});
}

TEST(ExtensionMeshTest, AngleAtOrAboveTheEdgeSmoothsIt) {
  const float half = std::sqrt(0.5f);
  for (float angle : {90.0f, 180.0f}) {
    SCOPED_TRACE(angle);
    Mesh mesh = Corner();
    ExtensionMesh::RecalculateNormals(mesh, angle);
    // The shared positions (0,0,0) and (1,0,0) average both faces.
    for (size_t shared : {0u, 2u, 3u, 4u}) ExpectNear(mesh.normals[shared], {0, half, -half});
    ExpectNear(mesh.normals[1], {0, 1, 0});  // floor-only position
    ExpectNear(mesh.normals[5], {0, 0, -1});
  }
  Mesh sharp = Corner();
  ExtensionMesh::RecalculateNormals(sharp, 89);  // just below the edge's 90°
  ExpectNear(sharp.normals[0], {0, 1, 0});
}

TEST(ExtensionMeshTest, OneVertexSharedByTrianglesAveragesThemAtAnyAngle) {
  // A vertex used by both faces gets both faces' normals even when the angle keeps edges hard.
  Mesh mesh;
  mesh.vertices = {{0, 0, 0}, {0, 0, 1}, {1, 0, 0}, {0, 1, 0}};
  mesh.SetTriangles({0, 1, 2, 0, 3, 2}, 0);
  ExtensionMesh::RecalculateNormals(mesh, 0);
  const float half = std::sqrt(0.5f);
  ExpectNear(mesh.normals[0], {0, half, -half});
  ExpectNear(mesh.normals[1], {0, 1, 0});
  ExpectNear(mesh.normals[3], {0, 0, -1});
}

TEST(ExtensionMeshTest, PositionsWithinTheToleranceMeet) {
  Mesh mesh = Corner();
  mesh.vertices[3] = {0, 0, 1e-7f};  // rounding noise: the same position key as vertex 0
  ExtensionMesh::RecalculateNormals(mesh, 180);
  const float half = std::sqrt(0.5f);
  ExpectNear(mesh.normals[0], {0, half, -half});
  ExpectNear(mesh.normals[3], {0, half, -half});
}

TEST(ExtensionMeshTest, DegenerateTriangleHasAZeroNormal) {
  Mesh mesh;
  mesh.vertices = {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}};
  mesh.SetTriangles({0, 1, 2}, 0);
  ExtensionMesh::RecalculateNormals(mesh, 60);
  for (const Vector3& n : mesh.normals) ExpectNear(n, {0, 0, 0});
}

TEST(ExtensionMeshTest, BadIndicesAndPositionsThrowAndLeaveTheMesh) {
  Mesh mesh = Corner();
  mesh.normals = {{9, 9, 9}};
  mesh.SetTriangles({0, 1, 7}, 1);
  EXPECT_THROW(ExtensionMesh::RecalculateNormals(mesh, 30), std::out_of_range);
  mesh.SetTriangles({0, -1, 2}, 1);
  EXPECT_THROW(ExtensionMesh::RecalculateNormals(mesh, 30), std::out_of_range);
  mesh.SetTriangles({3, 5, 4}, 1);
  mesh.vertices[5] = {NAN, 0, 0};
  EXPECT_THROW(ExtensionMesh::RecalculateNormals(mesh, 30), std::invalid_argument);
  mesh.vertices[5] = {1e30f, 0, 0};
  EXPECT_THROW(ExtensionMesh::RecalculateNormals(mesh, 30), std::invalid_argument);
  ASSERT_EQ(mesh.normals.size(), 1u);
  EXPECT_EQ(mesh.normals[0], (Vector3{9, 9, 9}));

  EXPECT_THROW(mesh.SetTriangles({0, 1}, 0), std::invalid_argument);
}

TEST(ExtensionMeshTest, VertexKeyRoundsHalvesToEvenAndHashesFnv) {
  EXPECT_EQ(Key::From({1.0f, -2.5f, 0}), (Key{100000, -250000, 0}));
  // 0.000005 * 100000 is 0.5 (to float precision: 0.49999997 or 0.5); either way 0.
  EXPECT_EQ(Key::From({0.000005f, 0, 0})._x, 0);
  EXPECT_EQ(Key::From({0.000015f, 0, 0})._x, 2);   // 1.5 -> 2
  EXPECT_EQ(Key::From({0.000025f, 0, 0})._x, 2);   // 2.5 -> 2
  EXPECT_EQ(Key::From({-0.000015f, 0, 0})._x, -2);

  // FNV-1 over x, y, z with 64-bit wrapping, folded to 32 bits (worked out by hand once).
  EXPECT_EQ((Key{0, 0, 0}).GetHashCode(), -1333795724);
  EXPECT_EQ((Key{100000, -250000, 7}).GetHashCode(), -1857160848);
  EXPECT_NE((Key{1, 2, 3}).GetHashCode(), (Key{3, 2, 1}).GetHashCode());
}

}  // namespace
}  // namespace game::testing
