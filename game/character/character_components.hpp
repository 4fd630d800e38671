#pragma once
// Scene-file types of game/character: PlayerController, PlayerMovement, PlayerAnim, PlayerTrigger.
#include "engine/scene/component_registry.hpp"

namespace game {

void RegisterCharacterComponents(engine::ComponentRegistry& registry = engine::ComponentRegistry::Global());

}  // namespace game
