#pragma once
// Scene-file types of game/level: GameState, RescueObject.
#include "engine/scene/component_registry.hpp"

namespace game {

void RegisterLevelComponents(engine::ComponentRegistry& registry = engine::ComponentRegistry::Global());

}  // namespace game
