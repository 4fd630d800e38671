#pragma once
// The build's boot content: the boot scene (the loader and its camera), the splash scene, the in-code
// templates, and the data types the resource files may name.
#include "engine/core/scene.hpp"

namespace app {

void BuildBootScene(engine::Scene scene);
void BuildSplashScene(engine::Scene scene);
void RegisterBootAssets();

}  // namespace app
