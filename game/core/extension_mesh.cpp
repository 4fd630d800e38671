/*
 * Recomputes vertex normals in two passes. The first computes one unit normal per triangle and
 * groups the triangle corners by rounded position, across all sub-meshes. The second sums, for
 * each corner, the face normals of its group that pass the angle test, and stores the normalised
 * result under the corner's vertex index.
 */
#include "game/core/extension_mesh.hpp"

#include <cmath>
#include <numbers>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <vector>

namespace game {
namespace {

using engine::Vector3;

// The engine-wide normalisation rule of these helpers: zero at a length of 1e-5 or less.
Vector3 NormalizedOrZero(Vector3 v) {
  const float length = v.Magnitude();
  return length > 1e-5f ? v / length : Vector3::Zero();
}

std::int64_t RoundedCoordinate(float coordinate) {
  // The product is formed in float and only then widened; 0.5 becomes 50000.
  const double scaled = static_cast<double>(coordinate * static_cast<float>(ExtensionMesh::VertexKey::Tolerance));
  const double rounded = std::nearbyint(scaled);  // the default rounding mode: halves to even
  // 2^63 as a double; anything at or beyond it (or NaN) has no 64-bit key.
  constexpr double kLimit = 9223372036854775808.0;
  // Written as a negated range test because comparisons with NaN are false, so NaN ends up in the
  // throw as well. The check must precede the cast, which is undefined for values that do not fit.
  if (!(rounded < kLimit && rounded >= -kLimit))
    throw std::invalid_argument("ExtensionMesh: vertex coordinate " + std::to_string(coordinate) +
                                " has no position key");
  return static_cast<std::int64_t>(rounded);
}

struct KeyHash {
  std::size_t operator()(const ExtensionMesh::VertexKey& key) const {
    // Passing through 32 unsigned bits keeps a negative hash from being sign-extended to size_t.
    return static_cast<std::size_t>(static_cast<std::uint32_t>(key.GetHashCode()));
  }
};

}  // namespace

ExtensionMesh::VertexKey ExtensionMesh::VertexKey::From(Vector3 position) {
  return {RoundedCoordinate(position.x), RoundedCoordinate(position.y), RoundedCoordinate(position.z)};
}

std::int32_t ExtensionMesh::VertexKey::GetHashCode() const {
  // Unsigned, so the products wrap as 64-bit arithmetic does.
  auto h = static_cast<std::uint64_t>(FNV32Init);
  for (std::int64_t coordinate : {_x, _y, _z}) h = (h ^ static_cast<std::uint64_t>(coordinate)) * FNV32Prime;
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(h ^ (h >> 32)));
}

void ExtensionMesh::RecalculateNormals(Mesh& mesh, float angle) {
  // Unit normals lie within the angle when their dot product is at least its cosine, so no arc
  // cosine is needed per pair; 60 degrees gives about 0.5.
  const float threshold = std::cos(angle * std::numbers::pi_v<float> / 180.0f);
  const std::vector<Vector3>& vertices = mesh.vertices;

  std::vector<std::vector<Vector3>> triangleNormals(mesh.SubMeshCount());
  std::unordered_map<VertexKey, std::vector<VertexEntry>, KeyHash> byPosition;
  std::vector<VertexKey> keys;  // in first-seen order, so the result does not hang on hash order
  for (std::size_t subMesh = 0; subMesh < mesh.SubMeshCount(); ++subMesh) {
    const std::vector<int>& triangles = mesh.GetTriangles(subMesh);
    auto vertexAt = [&](std::size_t slot) {
      const int index = triangles[slot];
      if (index < 0 || static_cast<std::size_t>(index) >= vertices.size())
        throw std::out_of_range("ExtensionMesh: sub-mesh " + std::to_string(subMesh) + " index " +
                                std::to_string(slot) + " names vertex " + std::to_string(index) + " of " +
                                std::to_string(vertices.size()));
      return index;
    };
    // One or two indices left over at the end are ignored: seven indices make two triangles.
    for (std::size_t first = 0; first + 2 < triangles.size(); first += 3) {
      const int i1 = vertexAt(first);
      const int i2 = vertexAt(first + 1);
      const int i3 = vertexAt(first + 2);
      const auto u = static_cast<std::size_t>(i1);
      // A triangle without area gets a zero normal. It keeps its entries, so triangle numbers stay
      // in step, but adds nothing to a sum.
      const Vector3 normal = NormalizedOrZero(Vector3::Cross(vertices[static_cast<std::size_t>(i2)] - vertices[u],
                                                             vertices[static_cast<std::size_t>(i3)] - vertices[u]));
      const auto triangle = static_cast<std::int32_t>(triangleNormals[subMesh].size());
      triangleNormals[subMesh].push_back(normal);
      for (int vertex : {i1, i2, i3}) {
        const VertexKey key = VertexKey::From(vertices[static_cast<std::size_t>(vertex)]);
        auto [it, added] = byPosition.try_emplace(key);
        if (added) keys.push_back(key);
        it->second.push_back({static_cast<std::int32_t>(subMesh), triangle, vertex});
      }
    }
  }

  auto faceNormal = [&](const VertexEntry& e) {
    return triangleNormals[static_cast<std::size_t>(e.MeshIndex)][static_cast<std::size_t>(e.TriangleIndex)];
  };
  // Vertices that no triangle names never get an entry and keep this zero.
  std::vector<Vector3> normals(vertices.size(), Vector3::Zero());
  for (const VertexKey& key : keys) {
    const std::vector<VertexEntry>& entries = byPosition.at(key);
    for (const VertexEntry& a : entries) {
      const Vector3 aNormal = faceNormal(a);
      Vector3 sum = Vector3::Zero();
      for (const VertexEntry& b : entries) {
        const Vector3 bNormal = faceNormal(b);
        // Faces of the same vertex always count, whatever their angle. At 60 degrees, a
        // perpendicular face on another vertex at this position has dot product 0, below 0.5, and
        // is left out.
        if (b.VertexIndex == a.VertexIndex || Vector3::Dot(aNormal, bNormal) >= threshold) sum += bNormal;
      }
      // A vertex used by several triangles is written once per triangle, so the last one's sum
      // stands. Unit normals make each face weigh the same regardless of its area.
      normals[static_cast<std::size_t>(a.VertexIndex)] = NormalizedOrZero(sum);
    }
  }
  // Assigned only after everything that can throw for bad indices or positions, which leaves the
  // old normals in place on failure.
  mesh.normals = std::move(normals);
}

}  // namespace game
