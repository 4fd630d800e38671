#pragma once
// A circle outline on a scene object.
//   auto& ring = ExtensionDraw::DrawCircle(zone, 2.0f, 0.05f, 0.01f);
#include "engine/core/game_object.hpp"
#include "game/core/line_renderer.hpp"

namespace game {

class ExtensionDraw {
 public:
  static constexpr int kPointCount = 361;

  // Adds a line renderer to `container` in its local space, `lineWidth` wide at both ends, through 361
  // points: point i (0..360) is (sin i° × radius, cos i° × radius, height), so the first and the last
  // point are the same point.
  static LineRenderer& DrawCircle(engine::GameObject& container, float radius, float lineWidth, float height);
};

}  // namespace game
