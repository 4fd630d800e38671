#pragma once
// A polyline drawn through points, with a width at its start and at its end. Headless: nothing is
// drawn; the points and widths are kept for code and tests.
//   auto& line = go.AddComponent<LineRenderer>();
//   line.SetPositions({{0, 0, 0}, {1, 0, 0}});
#include <cstddef>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "engine/math/vector.hpp"
#include "engine/render/renderer.hpp"

namespace game {

class LineRenderer final : public engine::Renderer {
 public:
  // False: the points are in the object's local space.
  bool useWorldSpace = true;
  float startWidth = 1;
  float endWidth = 1;

  std::size_t PositionCount() const { return _positions.size(); }
  // New points keep (0, 0, 0); fewer drops the last ones.
  void SetPositionCount(std::size_t count) { _positions.resize(count); }
  void SetPositions(std::vector<engine::Vector3> positions) { _positions = std::move(positions); }
  const std::vector<engine::Vector3>& Positions() const { return _positions; }
  void SetPosition(std::size_t index, engine::Vector3 position) { _positions.at(Checked(index)) = position; }
  engine::Vector3 GetPosition(std::size_t index) const { return _positions.at(Checked(index)); }

 private:
  std::size_t Checked(std::size_t index) const {
    if (index >= _positions.size())
      throw std::out_of_range("LineRenderer: point " + std::to_string(index) + " of " +
                              std::to_string(_positions.size()));
    return index;
  }

  std::vector<engine::Vector3> _positions;
};

}  // namespace game
