#pragma once
// Loading the shipped level files in tests: the registry of every component type the files name, the
// assets folder of the repository, and the level's JSON for inspection.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "engine/assets/resources.hpp"
#include "engine/physics/layer_mask.hpp"
#include "engine/audio/audio_clip.hpp"
#include "engine/scene/engine_components.hpp"
#include "engine/scene/scene_file.hpp"
#include "game/ads/ads_components.hpp"
#include "game/animals/animals_components.hpp"
#include "game/character/character_components.hpp"
#include "game/feedback/feedback_components.hpp"
#include "game/core/core_components.hpp"
#include "game/core/game_layers.hpp"
#include "game/core/pool_manager.hpp"
#include "game/core/update_manager.hpp"
#include "game/factories/factories_components.hpp"
#include "game/flow/game_loader.hpp"
#include "game/level/level_components.hpp"
#include "game/paint/paint_components.hpp"
#include "game/painting/painting_components.hpp"
#include "game/player/player_components.hpp"
#include "game/player/player_data.hpp"
#include "game/production/production_components.hpp"
#include "game/zones/zones_components.hpp"
#include "tests/support/engine_fixture.hpp"

namespace game::testing {

inline std::filesystem::path TestAssets() { return engine::testing::AssetsFolder(); }

// Names the layers, registers the component types and the player data, and points the resource store
// and the scene files at the repository's assets.
inline void PrepareLevelFiles() {
  engine::Resources::SetRoot(TestAssets() / "resources");
  engine::SceneFiles::SetAssetsRoot(TestAssets());
  engine::SceneFiles::ClearTemplateCache();
  GameLayers::Register();
  RegisterPlayerContent();
  RegisterLevelSprites();
  engine::AudioClip::RegisterFileTypes();
  auto& r = engine::ComponentRegistry::Global();
  engine::RegisterEngineComponents(r);
  RegisterCoreComponents(r);
  RegisterPlayerComponents(r);
  RegisterProductionComponents(r);
  RegisterPaintComponents(r);
  RegisterPaintingComponents(r);
  RegisterFactoriesComponents(r);
  RegisterCharacterComponents(r);
  RegisterZonesComponents(r);
  RegisterAdsComponents(r);
  RegisterAnimalsComponents(r);
  RegisterFeedbackComponents(r);
  RegisterLevelComponents(r);
}

inline nlohmann::json ReadLevelJson(const std::string& level) {
  std::ifstream in(TestAssets() / "scenes" / (level + ".json"));
  std::stringstream text;
  text << in.rdbuf();
  return nlohmann::json::parse(text.str(), nullptr, true, /*ignore_comments=*/true);
}

inline nlohmann::json ReadTemplateJson(const std::string& name) {
  std::ifstream in(TestAssets() / "templates" / (name + ".json"));
  std::stringstream text;
  text << in.rdbuf();
  return nlohmann::json::parse(text.str(), nullptr, true, /*ignore_comments=*/true)["root"];
}

// The component of `type` an object of a level file ends up with: an instance gives only what differs
// from its template, so its fields are laid over those of its template's root (as the reader does).
// Null when the object has none.
inline nlohmann::json ComponentOf(const nlohmann::json& object, const std::string& type) {
  nlohmann::json out;
  if (object.contains("template")) out = ComponentOf(ReadTemplateJson(object["template"].get<std::string>()), type);
  if (object.contains("components"))
    for (const nlohmann::json& c : object["components"])
      if (c["type"] == type) {
        if (out.is_null()) out = nlohmann::json::object();
        for (auto it = c.begin(); it != c.end(); ++it) out[it.key()] = it.value();
        break;
      }
  return out;
}

// A world ready to build the shipped level files, with the update manager and the game loader made;
// afterwards the pools, the resource store, the files' roots and the layer names are forgotten.
class LevelFileFixture : public engine::testing::EngineFixture {
 protected:
  void SetUp() override {
    ASSERT_FALSE(TestAssets().empty()) << "VEXO_TEST_ASSETS";
    PrepareLevelFiles();
    vexo::VexoSingleton<UpdateManager>::InstantiateSingleton(true);
    // Made here, not found later: a loader destroyed by an earlier test in this process leaves the
    // SDK's singleton closed until one is activated again.
    vexo::VexoSingleton<GameLoader>::InstantiateSingleton(true);
  }
  void TearDown() override {
    PoolManager::ClearPool();
    EngineFixture::TearDown();
    engine::Resources::Reset();
    engine::SceneFiles::SetAssetsRoot({});
    engine::SceneFiles::ClearTemplateCache();
    engine::LayerMask::ResetLayerNames();
  }
};

}  // namespace game::testing
