// Every sprite that a shipped scene, template or data asset names, and every sprite the build's
// templates made in code show, has its image under assets/sprites (drawn by scripts/make_sprites.py):
// a sprite without one draws as a plain white square.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "app/boot_content.hpp"
#include "app/build_manifest.hpp"
#include "engine/assets/prefab_asset.hpp"
#include "engine/assets/resources.hpp"
#include "engine/json/json_text.hpp"
#include "engine/render/renderer.hpp"
#include "engine/render/sprite.hpp"
#include "engine/scene/scene_file.hpp"
#include "engine/ui/ui_elements.hpp"
#include "sdk/samples/vexo_sample_templates.hpp"
#include "sdk/samples/vexo_test_inventory.hpp"
#include "sdk/ui/vexo_default_ui_templates.hpp"
#include "sdk/ui/vexo_default_ux_templates.hpp"
#include "sdk/ui/vexo_ui_toggle.hpp"
#include "sdk/ui/vexo_ui_window_review.hpp"
#include "tests/app/shipped_assets_fixture.hpp"

namespace app {
namespace {

const std::filesystem::path kAssets = testing::ShippedAssetsFixture::Assets();

class SpriteImagesTest : public testing::ShippedAssetsFixture {
 protected:
  // "<where>: sprite '<name>'" for a sprite whose image file is missing.
  void Check(const std::shared_ptr<engine::Sprite>& sprite, const std::string& where) {
    if (!sprite || sprite->texture || sprite->name.empty()) return;  // none, or drawn from pixels in code
    ++checked;
    if (!std::filesystem::exists(kAssets / "sprites" / (sprite->name + ".png"))) missing.insert(where + ": sprite '" + sprite->name + "'");
  }

  // Every text of a JSON value that names a sprite resource.
  void Walk(const nlohmann::json& j, const std::string& file) {
    if (j.is_object() || j.is_array()) {
      for (const auto& v : j) Walk(v, file);
      return;
    }
    if (!j.is_string() || j.get<std::string>().empty()) return;
    std::shared_ptr<engine::Sprite> sprite;
    try {
      sprite = engine::Resources::Load<engine::Sprite>(j.get<std::string>());
    } catch (const std::exception&) {
      return;  // a text that names something else (another asset type, not a resource name at all)
    }
    Check(sprite, file);
  }

  // The sprites the objects of the world show or hold for later.
  void WalkWorld(const std::string& where) {
    for (auto* image : engine::FindObjectsOfType<engine::Image>(true)) Check(image->GetSprite(), where);
    for (auto* sr : engine::FindObjectsOfType<engine::SpriteRenderer>(true)) Check(sr->sprite, where);
    for (auto* toggle : engine::FindObjectsOfType<vexo::VexoUiToggle>(true)) {
      Check(toggle->onToggle, where);
      Check(toggle->offToggle, where);
    }
    for (auto* review : engine::FindObjectsOfType<vexo::VexoUiWindowReview>(true)) {
      Check(review->starEnabled, where);
      Check(review->starDisable, where);
    }
    for (auto* driver : engine::FindObjectsOfType<vexo::VexoTestInventory>(true))
      for (const vexo::VexoTabBar* bar : {&driver->inventoryTabs, &driver->inventoryLoadoutTabs}) {
        Check(bar->enabledTab, where);
        Check(bar->disableTab, where);
      }
  }

  int checked = 0;
  std::set<std::string> missing;
};

TEST_F(SpriteImagesTest, EverySpriteAShippedFileOrTemplateNamesHasAnImage) {
  for (const char* folder : {"scenes", "templates", "resources"})
    for (const auto& f : std::filesystem::recursive_directory_iterator(kAssets / folder)) {
      if (f.path().extension() != ".json") continue;
      std::ifstream in(f.path());
      std::stringstream text;
      text << in.rdbuf();
      Walk(engine::ParseJsonText(text.str(), {.ignoreComments = true}), std::filesystem::relative(f.path(), kAssets).string());
    }
  const int named = checked;
  EXPECT_GT(named, 40) << "the files name the sample icons, the HUD's sprites and the resource icons";

  // The templates the build makes in code.
  for (const char* name : {vexo::kWindowReviewPrefabName, vexo::kWindowSettingsPrefabName, vexo::kWindowExitGamePrefabName,
                           vexo::kSampleInventoryPrefabName, vexo::kSampleChestsPrefabName, vexo::kSampleWeaponCellPrefabName,
                           vexo::kSampleChestCellPrefabName, vexo::kSampleToolsPanelPrefabName}) {
    auto prefab = engine::Resources::Load<engine::PrefabAsset>(name);
    ASSERT_NE(prefab, nullptr) << name;
    engine::Instantiate(prefab->prefab);
  }
  BuildSplashScene(GetWorld().ActiveScene());
  WalkWorld("the templates made in code and the splash");
  EXPECT_GT(checked, named + 10) << "the review stars, the toggles, the tabs and the sample cells";

  std::string list;
  for (const auto& m : missing) list += "\n  " + m;
  EXPECT_TRUE(missing.empty()) << "sprites without an image under assets/sprites (add them to scripts/make_sprites.py):" << list;
}

}  // namespace
}  // namespace app
