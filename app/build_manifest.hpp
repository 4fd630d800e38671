#pragma once
// The build: its scenes (the first loads at launch), its start-up hooks and its in-code assets.
#include "engine/loop/app_runner.hpp"

namespace app {

engine::BuildManifest MakeBuildManifest();

}  // namespace app
