#pragma once
// Scene-file types of game/ads: ButtonAdsFactory.
#include "engine/scene/component_registry.hpp"

namespace game {

void RegisterAdsComponents(engine::ComponentRegistry& registry = engine::ComponentRegistry::Global());

}  // namespace game
