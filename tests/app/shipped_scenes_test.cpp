// Every scene file the build lists and every template under assets/templates is read and checked
// with the real registry, so a level designer's mistake fails here with its file, object and field.
#include <gtest/gtest.h>

#include <filesystem>

#include "app/build_manifest.hpp"
#include "app/scene_types.hpp"
#include "engine/scene/scene_file.hpp"

namespace app {
namespace {

TEST(ShippedScenes, EverySceneFileAndTemplateFits) {
  MakeBuildManifest().registerAssets();  // the component types, and the sprites and assets the files name
  engine::SceneFiles::ClearTemplateCache();
  int scenes = 0;
  for (const auto& entry : MakeBuildManifest().scenes) {
    if (!entry.fromFile) continue;
    ++scenes;
    EXPECT_NO_THROW({
      try {
        engine::SceneFiles::ReadScene(entry.path);
      } catch (const std::exception& e) {
        ADD_FAILURE() << e.what();
        throw;
      }
    }) << entry.name;
  }
  EXPECT_GE(scenes, 1) << "the between-levels scene comes from its file";
  std::filesystem::path templates = engine::SceneFiles::AssetsRoot() / "templates";
  if (std::filesystem::exists(templates))
    for (const auto& f : std::filesystem::recursive_directory_iterator(templates)) {
      if (f.path().extension() != ".json") continue;
      std::string name = std::filesystem::relative(f.path(), templates).replace_extension().generic_string();
      try {
        engine::Templates::Load(name);
      } catch (const std::exception& e) {
        ADD_FAILURE() << e.what();
      }
    }
}

}  // namespace
}  // namespace app
