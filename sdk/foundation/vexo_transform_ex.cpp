#include "sdk/foundation/vexo_transform_ex.hpp"

#include <vector>

namespace vexo {

engine::Transform& VexoTransformEx::Clear(engine::Transform& transform) {
  const std::vector<engine::Transform*> children(transform.Children().begin(), transform.Children().end());
  for (engine::Transform* child : children) engine::Destroy(child->GetGameObject());
  return transform;
}

}  // namespace vexo
