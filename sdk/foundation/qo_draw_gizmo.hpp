#pragma once
#include "engine/core/world.hpp"
#include "engine/math/vector.hpp"

namespace vexo {

// An editor marker: in an editor, while its object is selected, a solid sphere of kRadius in kColor
// at its position. Our engine has no editor view, so nothing is drawn; the values are for tools.
class QODrawGizmo : public engine::Component {
 public:
  static constexpr float kRadius = 0.05f;
  static constexpr engine::Color kColor{1, 235.0f / 255.0f, 4.0f / 255.0f, 1};  // RGBA 255, 235, 4, 255
};

}  // namespace vexo
