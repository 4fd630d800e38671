#pragma once
// Scene-file types of game/production: Resource, StackController, TriggerResource, ScoreManager.
#include "engine/scene/component_registry.hpp"

namespace game {

void RegisterProductionComponents(engine::ComponentRegistry& registry = engine::ComponentRegistry::Global());

}  // namespace game
