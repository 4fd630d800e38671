/*
 * Builds the ring as a polyline with one point per degree and hands it to a newly added
 * LineRenderer; each call adds another renderer.
 */
#include "game/core/extension_draw.hpp"

#include <cmath>
#include <numbers>
#include <vector>

namespace game {

LineRenderer& ExtensionDraw::DrawCircle(engine::GameObject& container, float radius, float lineWidth,
                                        float height) {
  auto& line = container.AddComponent<LineRenderer>();
  line.useWorldSpace = false;
  line.startWidth = lineWidth;
  line.endWidth = lineWidth;
  std::vector<engine::Vector3> points;
  points.reserve(kPointCount);
  for (int i = 0; i < kPointCount; ++i) {
    // 360° is taken as 0° so that the ring closes exactly.
    const double radians = (i % 360) * std::numbers::pi / 180.0;
    // Sine on x and cosine on y start the ring at (0, radius); point 90 lies at (radius, 0).
    points.push_back({static_cast<float>(std::sin(radians)) * radius,
                      static_cast<float>(std::cos(radians)) * radius, height});
  }
  line.SetPositions(std::move(points));
  return line;
}

}  // namespace game
