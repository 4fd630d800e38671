#pragma once
// The sample features' components for scene and template files, with their editor fields (the table
// in docs/scene-files.md): the inventory's weapon cell and test driver, the chest cell and test
// driver, and the countdown. Safe to call more than once.
#include "engine/scene/component_registry.hpp"

namespace vexo {

void RegisterSamplesComponents(engine::ComponentRegistry& registry = engine::ComponentRegistry::Global());

}  // namespace vexo
