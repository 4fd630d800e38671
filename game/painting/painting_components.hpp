#pragma once
// Scene-file types of game/painting: DrawingObject, AnimationObject, IconsController; the fields every paintable
// object shares (for InteractionObject subclasses registered elsewhere).
#include "engine/scene/component_registry.hpp"
#include "engine/scene/engine_components.hpp"
#include "game/paint/paint_components.hpp"
#include "game/painting/interaction_object.hpp"

namespace game {

// `_paints` (list of {"TColor", "MaxPaint", "NumMaterialFromModel"}), `_renderer`, `_audioClip`.
template <class T>
void AddInteractionObjectFields(engine::ComponentType& t) {
  t.Field("_paints", &T::SetPaints).Field("_renderer", &T::SetRenderer).Field("_audioClip", &T::SetAudioClip);
}

void RegisterPaintingComponents(engine::ComponentRegistry& registry = engine::ComponentRegistry::Global());

}  // namespace game
