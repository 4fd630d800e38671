#pragma once
// The build: its scenes (the first loads at launch), its start-up hooks and its in-code assets.
#include <string>

#include "engine/loop/app_runner.hpp"

namespace app {

// `openScene`: the name of a sample scene (app/sample_scenes.hpp) that the start-up opens in place of
// the game's level; empty for the game's own start.
engine::BuildManifest MakeBuildManifest(std::string openScene = {});

}  // namespace app
