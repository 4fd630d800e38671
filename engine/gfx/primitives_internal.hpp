#pragma once
// Geometry of the procedural primitives (see engine/render/mesh.hpp for their sizes).
#include <cstdint>
#include <vector>

#include "engine/render/mesh.hpp"

namespace engine::gfx {

struct MeshVertex {
  float px, py, pz;
  float nx, ny, nz;
};

struct MeshData {
  std::vector<MeshVertex> vertices;
  std::vector<uint16_t> indices;  // triangles, counter-clockwise seen from outside
};

MeshData BuildPrimitive(PrimitiveType type);

}  // namespace engine::gfx
