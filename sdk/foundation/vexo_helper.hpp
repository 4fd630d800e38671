#pragma once
// Input helpers: whether the touch is over the UI.
#include <string_view>
#include <vector>

#include "engine/math/vector.hpp"
#include "engine/ui/event_system.hpp"

namespace vexo {

// The face of an input-action set that the SDK reads: the current value of a named Vector2 action
// (the game's set has "TouchPosition", in screen pixels). An action the set lacks throws
// std::invalid_argument.
class PlayerInput {
 public:
  virtual ~PlayerInput() = default;
  virtual engine::Vector2 ReadVector2(std::string_view actionName) const = 0;
};

// "TouchPosition" read from the engine's input: the first touch, else the mouse (pointer 0).
class PointerPlayerInput final : public PlayerInput {
 public:
  engine::Vector2 ReadVector2(std::string_view actionName) const override;
};

class VexoHelper {
 public:
  // True when some UI element lies under the input's "TouchPosition" (engine::EventSystem).
  static bool IsOverUi(const PlayerInput& input);

 private:
  static inline engine::PointerEventData _eventDataCurrentPosition;
  // Kept with room for a few hits, so that a pointer over the UI allocates nothing.
  static inline std::vector<engine::RaycastResult> _results = [] {
    std::vector<engine::RaycastResult> results;
    results.reserve(16);
    return results;
  }();
};

}  // namespace vexo
