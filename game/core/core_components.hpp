#pragma once
// The scene-file types of game/core (docs/scene-files.md).
#include "engine/scene/component_registry.hpp"

namespace game {

// ParticleController, LineRenderer.
void RegisterCoreComponents(engine::ComponentRegistry& registry = engine::ComponentRegistry::Global());

}  // namespace game
