#pragma once
// Stand-in scene builders until the level content exists: the between-levels scene and an empty
// level scene. List them in the build with the names the level flow loads ("TZGameLoaderScene" and
// each entry of the settings asset's gameScenes).
#include "engine/core/scene.hpp"

namespace game {

// "TZGameLoaderScene": one camera object "LoaderCamera" (solid black), so a view exists while no
// level scene is open.
void BuildLoaderScene(engine::Scene scene);
// A level scene with a single root object "Level" and nothing else.
void BuildEmptyLevelScene(engine::Scene scene);

}  // namespace game
