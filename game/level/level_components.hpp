#pragma once
// Scene-file types of game/level: GameState, LevelFeedbacks, RescueObject.
#include "engine/scene/component_registry.hpp"

namespace game {

void RegisterLevelComponents(engine::ComponentRegistry& registry = engine::ComponentRegistry::Global());

// The sprites that the level files and the HUD name (assets/sprites/, drawn by scripts/make_sprites.py),
// registered in the resource store under their names.
void RegisterLevelSprites();

}  // namespace game
