#include "engine/ui/rect_transform.hpp"

namespace engine {

Vector2 RectTransform::AnchoredPosition() const {
  Vector3 p = GetTransform().LocalPosition();
  return {p.x, p.y};
}

void RectTransform::SetAnchoredPosition(Vector2 position) {
  Vector3 p = GetTransform().LocalPosition();
  GetTransform().SetLocalPosition({position.x, position.y, p.z});
}

}  // namespace engine
