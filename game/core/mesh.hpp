#pragma once
// Triangle mesh data: vertex positions and normals, and one triangle index list per sub-mesh
// (three vertex indices a triangle). Headless: nothing is uploaded or drawn.
//   Mesh quad;
//   quad.vertices = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}};
//   quad.SetTriangles({0, 2, 1, 1, 2, 3}, 0);
#include <cstddef>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "engine/math/vector.hpp"

namespace game {

class Mesh {
 public:
  std::vector<engine::Vector3> vertices;
  std::vector<engine::Vector3> normals;  // one per vertex once set; empty until then

  std::size_t SubMeshCount() const { return _subMeshes.size(); }
  // Sets a sub-mesh's index list, adding sub-meshes up to it as needed. A list whose length is not a
  // multiple of 3 throws std::invalid_argument (indices are checked where they are used).
  void SetTriangles(std::vector<int> triangles, std::size_t subMesh) {
    if (triangles.size() % 3 != 0)
      throw std::invalid_argument("Mesh: sub-mesh " + std::to_string(subMesh) + " has " +
                                  std::to_string(triangles.size()) + " indices, not whole triangles");
    if (subMesh >= _subMeshes.size()) _subMeshes.resize(subMesh + 1);
    _subMeshes[subMesh] = std::move(triangles);
  }
  // std::out_of_range for a sub-mesh the mesh does not have.
  const std::vector<int>& GetTriangles(std::size_t subMesh) const {
    if (subMesh >= _subMeshes.size())
      throw std::out_of_range("Mesh: no sub-mesh " + std::to_string(subMesh));
    return _subMeshes[subMesh];
  }

 private:
  std::vector<std::vector<int>> _subMeshes;
};

}  // namespace game
