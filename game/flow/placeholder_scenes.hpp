#pragma once
// Stand-in scene builders for tests that need the level flow without the level content: the
// between-levels scene and an empty level scene, listed under the names the level flow loads
// ("TZGameLoaderScene" and entries of the settings asset's gameScenes). The build itself plays the
// scene files under assets/scenes.
#include "engine/core/scene.hpp"

namespace game {

// "TZGameLoaderScene": one camera object "LoaderCamera" (solid black), so a view exists while no
// level scene is open.
void BuildLoaderScene(engine::Scene scene);
// A level scene with a single root object "Level" and nothing else.
void BuildEmptyLevelScene(engine::Scene scene);

}  // namespace game
