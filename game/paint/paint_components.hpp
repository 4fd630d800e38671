#pragma once
// Scene-file types of game/paint: FlaskController, FlaskResource, ExplosionFlask; curves.
#include "engine/assets/json_reader.hpp"
#include "engine/scene/component_registry.hpp"
#include "game/paint/animation_curve.hpp"

namespace game {

// A curve in a file: its keys as [[time, value], ...].
void ReadJson(const engine::JsonReader& r, AnimationCurve& curve);

void RegisterPaintComponents(engine::ComponentRegistry& registry = engine::ComponentRegistry::Global());

}  // namespace game
