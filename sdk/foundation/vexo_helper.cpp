/*
 * Reads the pointer position from the engine's input and asks the event system which UI elements
 * lie under it. IsOverUi overwrites the shared static event data and hit list on each call, so
 * calls must not overlap; the answer depends only on whether the list ends up non-empty.
 */
#include "sdk/foundation/vexo_helper.hpp"

#include <stdexcept>
#include <string>

#include "engine/input/input.hpp"

namespace vexo {

engine::Vector2 PointerPlayerInput::ReadVector2(std::string_view actionName) const {
  if (actionName != "TouchPosition")
    throw std::invalid_argument("PlayerInput: no Vector2 action '" + std::string(actionName) + "'");
  engine::PointerPosition p =
      engine::Input::TouchCount() > 0 ? engine::Input::GetTouch(0).position : engine::Input::MousePosition();
  return engine::Vector2{p.x, p.y};
}

bool VexoHelper::IsOverUi(const PlayerInput& input) {
  _eventDataCurrentPosition = engine::PointerEventData{input.ReadVector2("TouchPosition")};
  _results.clear();  // keeps its room
  engine::EventSystem::RaycastAll(_eventDataCurrentPosition, _results);
  return !_results.empty();
}

}  // namespace vexo
