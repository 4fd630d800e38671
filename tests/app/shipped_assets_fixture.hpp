#pragma once
// A world reading the shipped assets: the resource store and the scene files rooted at assets/, and
// the build manifest's component types, sprites and data assets registered; all forgotten after.
#include <filesystem>

#include "app/build_manifest.hpp"
#include "engine/assets/resources.hpp"
#include "engine/scene/scene_file.hpp"
#include "tests/support/engine_fixture.hpp"

namespace app::testing {

class ShippedAssetsFixture : public engine::testing::EngineFixture {
 public:
  static std::filesystem::path Assets() { return std::filesystem::path(VEXO_SOURCE_DIR) / "assets"; }

 protected:
  void SetUp() override {
    engine::Resources::SetRoot(Assets() / "resources");
    engine::SceneFiles::SetAssetsRoot(Assets());
    MakeBuildManifest().registerAssets();
  }
  void TearDown() override {
    EngineFixture::TearDown();
    engine::SceneFiles::SetAssetsRoot({});
    engine::SceneFiles::ClearTemplateCache();
    engine::Resources::Reset();
  }
};

}  // namespace app::testing
