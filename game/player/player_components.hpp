#pragma once
// Scene-file types of game/player: JoystickVirtual, UUID; the ColorType and ResourceType names.
#include "engine/scene/component_registry.hpp"

namespace game {

void RegisterPlayerComponents(engine::ComponentRegistry& registry = engine::ComponentRegistry::Global());

}  // namespace game
