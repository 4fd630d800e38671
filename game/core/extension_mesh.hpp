#pragma once
// Vertex normals with a smoothing angle: at each position, a vertex's normal is the average of the
// faces whose normals are within `angle` degrees of its own face (and of its own vertex's faces), so
// edges sharper than the angle stay hard even where the mesh shares positions.
//   ExtensionMesh::RecalculateNormals(mesh, 60);
#include <cstddef>
#include <cstdint>

#include "engine/math/vector.hpp"
#include "game/core/mesh.hpp"

namespace game {

class ExtensionMesh {
 public:
  // Writes mesh.normals (one per vertex; zero for a vertex no triangle uses). A triangle index outside
  // the vertices throws std::out_of_range, a non-finite or out-of-range position std::invalid_argument;
  // the mesh is unchanged then.
  static void RecalculateNormals(Mesh& mesh, float angle);

  // A vertex position rounded to 1 / Tolerance, so positions that differ only by rounding noise meet.
  struct VertexKey {
    static constexpr std::int64_t Tolerance = 100000;
    static constexpr std::int64_t FNV32Init = 2166136261;
    static constexpr std::int64_t FNV32Prime = 16777619;

    std::int64_t _x = 0;
    std::int64_t _y = 0;
    std::int64_t _z = 0;

    // Each coordinate × Tolerance rounded to the nearest whole number, halves to even.
    static VertexKey From(engine::Vector3 position);
    bool operator==(const VertexKey&) const = default;
    // FNV-1 over x, y, z in 64-bit arithmetic, folded to 32 bits.
    std::int32_t GetHashCode() const;
  };

  struct VertexEntry {
    std::int32_t MeshIndex = 0;      // sub-mesh
    std::int32_t TriangleIndex = 0;  // triangle number within the sub-mesh
    std::int32_t VertexIndex = 0;
  };
};

}  // namespace game
