#pragma once
// The start-up components for scene and template files, with their editor fields (the table in
// docs/scene-files.md): the loader and splash of the first scenes, the version label, the link and
// update buttons, and the foundation's destroy- and disable-on-start. The user-settings screen's
// parts are the UI framework's (sdk/ui/ui_components.hpp). Safe to call more than once.
#include "engine/scene/component_registry.hpp"

namespace vexo {

void RegisterBootComponents(engine::ComponentRegistry& registry = engine::ComponentRegistry::Global());

}  // namespace vexo
