#pragma once
// The engagement components for scene and template files, with their editor fields (the table in
// docs/scene-files.md): the daily rewards with a reward panel's day and panel parts, the review
// prompt and the Android exit. Safe to call more than once.
#include "engine/scene/component_registry.hpp"

namespace vexo {

void RegisterEngageComponents(engine::ComponentRegistry& registry = engine::ComponentRegistry::Global());

}  // namespace vexo
