/*
 * Holds one fixed table of sample scenes and answers lookups, name listings and manifest set-up
 * from it. Adding the scenes to the manifest only lists them. Naming one to open also installs a
 * start-up hook, which appends a late action, which in turn sets the loader's game-start action.
 * So the scene itself loads only when the loader runs that last action, long after the manifest
 * was built.
 */
#include "app/sample_scenes.hpp"

#include <array>
#include <functional>
#include <memory>
#include <utility>

#include "engine/assets/resources.hpp"
#include "engine/scene/scene_manager.hpp"
#include "sdk/boot/vexo_loader.hpp"
#include "sdk/boot/vexo_scene_manager.hpp"
#include "sdk/boot/vexo_user_game_settings_so.hpp"

namespace app {
namespace {

constexpr std::array kScenes = {
    SampleScene{"SampleReview", "a button that opens the five-star review window"},
    SampleScene{"SampleTabs", "a paged screen of three pages with its tab bar"},
    SampleScene{"SampleInventory", "the sample weapon inventory with its tab bars"},
    SampleScene{"SampleChests", "the sample chests that count down and open"},
    SampleScene{"SampleSettings", "the version label, three link buttons and the update button"},
    SampleScene{"SampleUserSettings", "the user on/off settings with three setups"},
    SampleScene{"SampleDailyRewards", "the daily-rewards panel: seven days, claim the one that is due"},
};

// Must match its row in kScenes letter for letter, since the comparison with the requested name
// decides whether the sample setups are served.
constexpr const char* kUserSettingsScene = "SampleUserSettings";
constexpr const char* kSampleSetups = "Samples/UserGameSettings";

// The game's own setups followed by the sample's, under the one name the singleton reads.
void ServeSampleSetups() {
  // A fresh list is filled, so neither loaded asset is changed. Both loads come before Register
  // because the result takes over the name the game's own list is read from. A list that fails to
  // load adds nothing.
  auto merged = std::make_shared<vexo::VexoUserGameSettingsSo>();
  for (const char* name : {vexo::VexoUserGameSettingsSo::ResourceName, kSampleSetups})
    if (auto list = engine::Resources::Load<vexo::VexoUserGameSettingsSo>(name))
      merged->setups.insert(merged->setups.end(), list->setups.begin(), list->setups.end());
  engine::Resources::Register(vexo::VexoUserGameSettingsSo::ResourceName, std::move(merged));
}

void OpenScene(const std::string& scene, const std::function<void()>& callback) {
  vexo::VexoSceneManager::LoadAdditively(
      scene,
      [callback](engine::Scene loaded) {
        // The scene becomes active before the callback, so whatever the loader does next already
        // sees it as the active one.
        engine::SceneManager::Get().SetActiveScene(loaded);
        if (callback) callback();
      },
      true);
}

}  // namespace

std::span<const SampleScene> SampleScenes() { return kScenes; }

// Matches the exact spelling, case included. The pointer leads into the constant table, so it
// stays valid and must not be freed; an unknown name gives null.
const SampleScene* FindSampleScene(std::string_view name) {
  for (const SampleScene& s : kScenes)
    if (name == s.name) return &s;
  return nullptr;
}

std::string SampleSceneNames() {
  std::string names;
  for (const SampleScene& s : kScenes) names += (names.empty() ? "" : ", ") + std::string(s.name);
  return names;
}

void AddSampleScenes(engine::BuildManifest& manifest, std::string open) {
  for (const SampleScene& s : kScenes)
    manifest.scenes.push_back(engine::SceneEntry::File(s.name, std::string("Assets/Scenes/") + s.name + ".scene"));
  if (open.empty()) return;
  if (open == kUserSettingsScene) {
    // The earlier callback is moved into the wrapper and still runs first, so assets it registers
    // are there when the lists are merged.
    auto registerAssets = std::move(manifest.registerAssets);
    manifest.registerAssets = [registerAssets] {
      if (registerAssets) registerAssets();
      ServeSampleSetups();
    };
  }
  // The game sets its start hook from a first-priority action; the last-priority list runs after it.
  manifest.hooks.push_back({engine::StartupStage::SubsystemRegistration, "SampleScene.SubsystemRegistration", [open] {
                              vexo::VexoLoader::Append<vexo::VexoLoader::Action>(
                                  vexo::VexoLoader::SystemsInitializeFuncListLastPriority, [open] {
                                    // Each nested lambda holds its own copy of the name, as they
                                    // run after this function has returned.
                                    vexo::VexoLoader::GameStartActionAfterLoadCores =
                                        [open](vexo::VexoLoader::Action done) { OpenScene(open, done); };
                                  });
                            }});
}

}  // namespace app
