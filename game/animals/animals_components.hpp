#pragma once
// Scene-file types of game/animals: AnimalController.
#include "engine/scene/component_registry.hpp"

namespace game {

void RegisterAnimalsComponents(engine::ComponentRegistry& registry = engine::ComponentRegistry::Global());

}  // namespace game
