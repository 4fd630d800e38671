#pragma once
// The SDK's sample screens, each a scene file under assets/scenes that `vexo-farm --scene NAME` opens
// once the SDK's start-up is through, in place of the game's level. The scenes are in every build's
// scene list; only a run with --scene opens one.
//
// The user-settings screen's setups: the user-settings singleton reads its list from the one asset
// "VexoUserGameSettings", the game's own list (empty today). A run that opens SampleUserSettings is
// served, under that name, the game's own setups followed by the sample's
// (assets/resources/Samples/UserGameSettings.json); every other run reads the game's list alone, so
// the sample's keys never reach the save file of a game run.
#include <span>
#include <string>
#include <string_view>

#include "engine/loop/app_runner.hpp"

namespace app {

struct SampleScene {
  const char* name;   // the scene's name and file (assets/scenes/<name>.json)
  const char* shows;  // one line for --help and the README
};

std::span<const SampleScene> SampleScenes();
const SampleScene* FindSampleScene(std::string_view name);
// "SampleReview, SampleTabs, ..." in list order.
std::string SampleSceneNames();

// Adds every sample scene to the manifest's scene list; with `open` set (a name of SampleScenes()),
// the game-start hook opens that scene in place of the level (additively, made the active scene,
// then the loader's continuation) and the user-settings list is the one described above.
void AddSampleScenes(engine::BuildManifest& manifest, std::string open);

}  // namespace app
