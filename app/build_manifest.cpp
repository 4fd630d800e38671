/*
 * Puts together the value an AppRunner is built from: the scene table, a callback that registers
 * the in-code assets, and the start-up hooks. The scene and hook entries hold function pointers,
 * so building the manifest calls none of those functions itself. Scenes made by code sit beside
 * scenes read from files in one table, with the boot scene at its head. The sample scenes are
 * added last, to a manifest that is otherwise complete.
 */
#include "app/build_manifest.hpp"

#include <string>

#include "app/boot_content.hpp"
#include "app/sample_scenes.hpp"
#include "app/scene_types.hpp"
#include "game/core/update_manager.hpp"
#include "game/flow/game_loader.hpp"
#include "game/level/game_registration.hpp"
#include "sdk/analytics/providers/game_analytics_provider.hpp"
#include "sdk/analytics/providers/vexo_facebook_analytics_provider.hpp"
#include "sdk/ads/vexo_ad_analytics.hpp"
#include "sdk/ads/vexo_ads_iron_source.hpp"
#include "sdk/engage/vexo_daily_rewards.hpp"
#include "sdk/engage/vexo_mobile.hpp"
#include "sdk/boot/template_sound_manager.hpp"
#include "sdk/boot/vexo_game_core.hpp"
#include "sdk/boot/vexo_game_settings_cloud.hpp"
#include "sdk/boot/vexo_uses_game_settings.hpp"
#include "sdk/ui/vexo_default_ux.hpp"
#include "sdk/ui/vexo_ui_registration.hpp"
#include "sdk/boot/vexo_game_settings_so.hpp"
#include "sdk/boot/vexo_scene_manager.hpp"

namespace app {

using engine::StartupStage;

// Takes `openScene` by value so that it can be moved on to AddSampleScenes. The manifest is
// returned by value and keeps no reference to anything local.
engine::BuildManifest MakeBuildManifest(std::string openScene) {
  engine::BuildManifest m;
  // The boot scene is the build's first scene; the splash scene is loaded additively by the core.
  m.scenes.push_back({"Boot", "Assets/Scenes/Boot.scene", &BuildBootScene});
  // The name comes from the settings class's own constant, so the table entry and code that uses
  // the constant cannot drift apart. This entry and the one above carry a builder function; the
  // entries below are made with SceneEntry::File instead.
  m.scenes.push_back(
      {vexo::VexoGameSettingsSo::SplashScreenSceneName, "Assets/Vexo/Scenes/[Vexo]SplashScreen.scene", &BuildSplashScene});
  // The between-levels scene and the level scenes that the settings asset lists, all scene files
  // (assets/scenes/<name>.json with templates under assets/templates/, docs/scene-files.md).
  m.scenes.push_back(engine::SceneEntry::File(game::GameLoader::LoadingBetweenLevelsScene, "Assets/Scenes/TZGameLoaderScene.scene"));
  // Each name also gives the path: "Level02" becomes "Assets/Scenes/Level02.scene". The
  // std::string around the first literal is needed, as two plain C strings cannot be joined with
  // +. A new level file needs its name in this list.
  for (const char* level : {"Level01", "Level02", "Level03"})
    m.scenes.push_back(engine::SceneEntry::File(level, std::string("Assets/Scenes/") + level + ".scene"));
  // Both calls wait until the callback is invoked. The lambda captures nothing, so it stays valid
  // after this function returns.
  m.registerAssets = [] {
    RegisterBootAssets();
    RegisterSceneTypes();
  };

  // This assignment replaces the whole list, so hooks added to `m` earlier would be lost. An
  // entry's stage is its first field, not the text of its name:
  // "VexoDefaultUx.SubsystemRegistration" is listed under BeforeSceneLoad, after the core's hook
  // of that stage. VexoGameCore has one hook in each of the five stages used here.
  m.hooks = {
      {StartupStage::SubsystemRegistration, "VexoGameCore.SubsystemRegistration", &vexo::VexoGameCore::SubsystemRegistration},
      {StartupStage::SubsystemRegistration, "VexoSceneManager.Init", &vexo::VexoSceneManager::Init},
      {StartupStage::SubsystemRegistration, "TemplateSoundManager.SubsystemRegistration", &vexo::TemplateSoundManager::SubsystemRegistration},
      {StartupStage::SubsystemRegistration, "VexoRetentionDetector.SubsystemRegistration", &vexo::RegisterRetentionDetector},
      {StartupStage::SubsystemRegistration, "VexoGameSettingsCloud.SubsystemRegistration", &vexo::VexoGameSettingsCloud::SubsystemRegistration},
      {StartupStage::SubsystemRegistration, "VexoUsesGameSettings.SubsystemRegistration", &vexo::VexoUsesGameSettings::SubsystemRegistration},
      {StartupStage::SubsystemRegistration, "VexoUiManager.SubsystemRegistration", &vexo::RegisterUiManager},
      {StartupStage::SubsystemRegistration, "UpdateManager.SubsystemRegistration", &game::UpdateManager::SubsystemRegistration},
      {StartupStage::SubsystemRegistration, "GameLoader.SubsystemRegistration", &game::GameLoader::SubsystemRegistration},
      {StartupStage::SubsystemRegistration, "Game.RegisterGame", &game::RegisterGame},
      {StartupStage::SubsystemRegistration, "GameAnalyticsProvider.SubsystemRegistration", &vexo::GameAnalyticsProvider::SubsystemRegistration},
      {StartupStage::SubsystemRegistration, "VexoFacebookAnalyticsProvider.SubsystemRegistration", &vexo::VexoFacebookAnalyticsProvider::SubsystemRegistration},
      {StartupStage::SubsystemRegistration, "VexoMobile.SubsystemRegistration", &vexo::VexoMobile::SubsystemRegistration},
      {StartupStage::SubsystemRegistration, "VexoDailyRewards.SubsystemRegistration", &vexo::VexoDailyRewards::SubsystemRegistration},
      {StartupStage::SubsystemRegistration, "VexoAdsIronSource.SubsystemRegistration", &vexo::VexoAdsIronSource::SubsystemRegistration},
      {StartupStage::SubsystemRegistration, "VexoAdAnalytics.SubsystemRegistration", &vexo::VexoAdAnalytics::SubsystemRegistration},
      {StartupStage::AfterAssembliesLoaded, "VexoGameCore.AfterAssembliesLoaded", &vexo::VexoGameCore::AfterAssembliesLoaded},
      {StartupStage::BeforeSplashScreen, "VexoGameCore.BeforeSplashScreen", &vexo::VexoGameCore::BeforeSplashScreen},
      {StartupStage::BeforeSceneLoad, "VexoGameCore.BeforeSceneLoad", &vexo::VexoGameCore::BeforeSceneLoad},
      {StartupStage::BeforeSceneLoad, "VexoDefaultUx.SubsystemRegistration", &vexo::VexoDefaultUx::SubsystemRegistration},
      {StartupStage::AfterSceneLoad, "VexoGameCore.AfterSceneLoad", &vexo::VexoGameCore::AfterSceneLoad},
  };
  // The SDK's sample screens, opened only by --scene.
  AddSampleScenes(m, std::move(openScene));
  // `openScene` has been moved from by now, so nothing after the call above may rely on its value.
  return m;
}

}  // namespace app
