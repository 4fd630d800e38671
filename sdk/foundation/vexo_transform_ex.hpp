#pragma once
// Transform helpers.
#include "engine/core/world.hpp"

namespace vexo {

class VexoTransformEx {
 public:
  // Destroys the object of every child (they go at the end of the frame); returns `transform`.
  static engine::Transform& Clear(engine::Transform& transform);
};

}  // namespace vexo
