#pragma once
// Everything scene and template files may name: the engine's, the SDK's and the game's component types, their
// enums, and the game's layers. Run once at start-up, before the first scene file is read.
namespace app {

void RegisterSceneTypes();

}  // namespace app
