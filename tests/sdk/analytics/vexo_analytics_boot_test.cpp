// The game core creates application analytics under the singleton root once the first scene is in.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>

#include "engine/assets/player_prefs.hpp"
#include "engine/log/sinks.hpp"
#include "engine/loop/app_runner.hpp"
#include "sdk/analytics/vexo_analytics_application.hpp"
#include "sdk/boot/vexo_game_core.hpp"
#include "sdk/boot/vexo_game_settings_so.hpp"
#include "sdk/foundation/vexo_root_for_singletons.hpp"

namespace vexo {
namespace {

// Runs the real start-up path with an application runner instead of creating the singleton by
// hand, then quits to check that the total is saved.
TEST(VexoAnalyticsBoot, GameCoreCreatesApplicationAnalyticsUnderTheRootAfterTheFirstScene) {
  auto capture = std::make_shared<engine::CaptureSink>();
  engine::Log::SetSinks({capture});
  // The clock reading in the name gives each run a directory of its own, so no preferences from an
  // earlier run are picked up.
  const auto dir = std::filesystem::temp_directory_path() /
                   ("vexo-analytics-boot-" + std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()));
  std::filesystem::create_directories(dir);
  engine::PlayerPrefs::Open(dir / "prefs.sqlite");
  // Written before the runner starts, because the total is loaded when the component is activated
  // during start-up.
  engine::PlayerPrefs::SetInt(VexoAnalyticsApplication::TimeInAppKey, 30);
  {
    // Filled by the probe hook, listed after the core's own BeforeSceneLoad hook. The enclosing
    // block destroys the runner before the preferences are closed and their directory is removed.
    VexoAnalyticsApplication* atBeforeScene = nullptr;
    engine::BuildManifest m;
    m.scenes = {{"Boot", "Assets/Scenes/Boot.scene", {}},
                {VexoGameSettingsSo::SplashScreenSceneName, "Assets/Vexo/Splash.scene", {}}};
    m.hooks = {{engine::StartupStage::SubsystemRegistration, "core", &VexoGameCore::SubsystemRegistration},
               {engine::StartupStage::BeforeSceneLoad, "core", &VexoGameCore::BeforeSceneLoad},
               {engine::StartupStage::BeforeSceneLoad, "probe",
                [&] { atBeforeScene = VexoSingleton<VexoAnalyticsApplication>::StoredInstance(); }}};
    engine::AppRunner runner(std::move(m));
    runner.Start();
    EXPECT_EQ(atBeforeScene, nullptr) << "made only after the first scene has loaded";
    auto* app = VexoSingleton<VexoAnalyticsApplication>::StoredInstance();
    ASSERT_NE(app, nullptr);
    EXPECT_EQ(VexoGameCore::State(), VexoGameCore::CoreState::LoadedWaitSystems);
    EXPECT_EQ(app->GetTransform().Parent(), &VexoRootForSingletons::Instance()->GetTransform());
    EXPECT_EQ(app->GetTotalTimeInApp(), 30) << "the stored total was loaded on activation";
    // Twenty frames of 0.25 seconds add exactly 5, so quitting must store 30 + 5 = 35.
    runner.RunSeconds(5.0, 0.25f);
    runner.Quit();
    EXPECT_EQ(engine::PlayerPrefs::GetInt(VexoAnalyticsApplication::TimeInAppKey), 35);
  }
  engine::PlayerPrefs::Close();
  engine::Log::ResetSinks();
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace vexo
