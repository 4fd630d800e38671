#pragma once
// Scene-file types of game/zones: ZoneController, EnvironmentController, Tile, SecondaryObject,
// WindowBuyTile.
#include "engine/scene/component_registry.hpp"

namespace game {

void RegisterZonesComponents(engine::ComponentRegistry& registry = engine::ComponentRegistry::Global());

}  // namespace game
