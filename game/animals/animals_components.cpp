#include "game/animals/animals_components.hpp"

#include <string>
#include <vector>

#include "engine/scene/engine_components.hpp"
#include "game/animals/animal_controller.hpp"

namespace game {

// `_points` (corners, world positions), `_stepIteration`, `_speed`, `_timeIdle`, `_idleAnim`,
// `_moveAnim`; `_radius` and `_color` are the editor's corner drawing and are accepted, not used.
void RegisterAnimalsComponents(engine::ComponentRegistry& r) {
  r.Register<AnimalController>("AnimalController")
      .Field("_points", &AnimalController::SetPoints)
      .Field("_stepIteration", &AnimalController::SetStepIteration)
      .Field("_speed", &AnimalController::SetSpeed)
      .Field("_timeIdle", &AnimalController::SetTimeIdle)
      .Field("_idleAnim", &AnimalController::SetIdleAnim)
      .Field("_moveAnim", &AnimalController::SetMoveAnim)
      .Field("_radius", &AnimalController::SetRadius)
      .Field("_color", &AnimalController::SetColor);
}

}  // namespace game
