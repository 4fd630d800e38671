/*
 * Launches the application through its real runner and checks how the core's state advances from
 * Unknown to LoadedAllSystems. The manifest lists the core's start-up hooks together with probes
 * that copy the state at fixed stages, because by the time Start returns those moments have
 * passed. The tests then step frames by hand to let asynchronous scene loads finish. The core's
 * state is static, so TearDown resets it between launches.
 */
#include <gtest/gtest.h>

#include "engine/app/application.hpp"
#include "engine/assets/player_prefs.hpp"
#include "engine/core/run_state.hpp"
#include "engine/loop/app_runner.hpp"
#include "engine/log/sinks.hpp"
#include "sdk/boot/vexo_game_core.hpp"
#include "sdk/boot/vexo_game_settings_so.hpp"
#include "sdk/boot/vexo_scene_manager.hpp"
#include "sdk/foundation/vexo_root_for_singletons.hpp"
#include "tests/support/engine_fixture.hpp"

namespace vexo {
namespace {

using engine::StartupStage;
using State = VexoGameCore::CoreState;

// A launch with the core's hooks, a boot scene, the splash scene and one more scene.
class VexoGameCoreTest : public ::testing::Test {
 protected:
  void SetUp() override { engine::Log::SetSinks({capture}); }
  void TearDown() override {
    // The runner goes first, so the application is gone before the preferences, run state and log
    // sinks it ran with are reset.
    runner.reset();
    engine::PlayerPrefs::Close();
    // Without this the next test would start with the state this launch reached, and the check for
    // Unknown before Launch would fail.
    engine::ResetRunState();
    engine::Log::ResetSinks();
  }
  void Launch(bool debugBuild = true) {
    engine::ApplicationSettings settings;
    settings.isDebugBuild = debugBuild;
    settings.persistentDataPath = data.Path();
    engine::Application::Configure(settings);
    engine::BuildManifest m;
    m.scenes = {{"Boot", "Assets/Scenes/Boot.scene", {}},
                {VexoGameSettingsSo::SplashScreenSceneName, "Assets/Vexo/Splash.scene", {}},
                {"Other", "Assets/Scenes/Other.scene", {}}};
    // Within a stage the core's hook is listed before the probe, and the probes rely on that
    // order: they read what the core has just set. There is no core hook after the scene load, so
    // the state seen there was raised by the scene load itself.
    m.hooks = {{StartupStage::SubsystemRegistration, "core", &VexoGameCore::SubsystemRegistration},
               {StartupStage::SubsystemRegistration, "probe", [this] { debugAtRegistration = VexoGameCore::isDebugBuild; }},
               {StartupStage::BeforeSceneLoad, "core", &VexoGameCore::BeforeSceneLoad},
               {StartupStage::BeforeSceneLoad, "probe", [this] { stateBeforeScene = VexoGameCore::State(); }},
               {StartupStage::AfterSceneLoad, "probe", [this] { stateAfterScene = VexoGameCore::State(); }}};
    runner = std::make_unique<engine::AppRunner>(std::move(m));
    runner->Start();
  }
  engine::testing::TempDir data;
  std::shared_ptr<engine::CaptureSink> capture = std::make_shared<engine::CaptureSink>();
  std::unique_ptr<engine::AppRunner> runner;
  // Starts as true, the opposite of what the release test expects, so a probe that did not run
  // cannot pass for a cleared flag.
  bool debugAtRegistration = true;
  State stateBeforeScene = State::Unknown;
  State stateAfterScene = State::Unknown;
};

TEST_F(VexoGameCoreTest, StartUpRaisesStateAndLoadsSplashAsActiveScene) {
  EXPECT_EQ(VexoGameCore::State(), State::Unknown);
  Launch();
  EXPECT_EQ(stateBeforeScene, State::Starting);
  EXPECT_EQ(stateAfterScene, State::LoadedWaitSystems);
  auto& scenes = engine::SceneManager::Get();
  EXPECT_EQ(scenes.GetActiveScene().Name(), "Boot") << "the splash scene is loading, not yet active";
  // The splash scene loads asynchronously; one frame completes it and makes it active.
  runner->Step(0.02f);
  EXPECT_EQ(scenes.GetActiveScene().Name(), "[Vexo]SplashScreen");

  auto* core = VexoGameCore::Instance();
  ASSERT_NE(core, nullptr);
  EXPECT_EQ(core->GetGameObject().Name(), "[Vexo] GameCore");
  EXPECT_EQ(static_cast<int>(core->GetGameObject().GetHideFlags()), 52);
  EXPECT_EQ(core->GetGameObject().GetScene().Name(), "DontDestroyOnLoad");
  EXPECT_EQ(VexoRootForSingletons::Instance()->GetGameObject().GetScene().Name(), "DontDestroyOnLoad");
}

TEST_F(VexoGameCoreTest, ReleaseBuildClearsDebugFlagInRegistration) {
  Launch(false);
  EXPECT_FALSE(debugAtRegistration);
  EXPECT_FALSE(VexoGameCore::isDebugBuild);
}

TEST_F(VexoGameCoreTest, LaterScenesDoNotRunTheFirstSceneStepsAgain) {
  Launch();
  runner->Step(0.02f);
  engine::SceneManager::Get().LoadSceneAsync("Other", engine::LoadSceneMode::Additive);
  runner->Step(0.02f);
  // The three are Boot, the splash scene and Other. Repeating the first-scene steps for Other
  // would load the splash again and give four.
  EXPECT_EQ(engine::SceneManager::Get().SceneCount(), 3) << "the splash scene is not loaded twice";
  EXPECT_EQ(engine::SceneManager::Get().GetActiveScene().Name(), "[Vexo]SplashScreen");
}

TEST_F(VexoGameCoreTest, StateOnlyMovesForwardFromLoadedWaitSystems) {
  Launch();
  VexoGameCore::SetLoadedAllSystems();
  EXPECT_EQ(VexoGameCore::State(), State::LoadedAllSystems);
  VexoGameCore::SetLoadedAllSystems();
  EXPECT_EQ(VexoGameCore::State(), State::LoadedAllSystems);
}

TEST_F(VexoGameCoreTest, SetLoadedAllSystemsWhileStartingChangesNothing) {
  // A bare world without a runner: only registration runs, so the state is Starting but no core
  // object exists. The call must then log an error and leave the state alone.
  engine::World world;
  VexoGameCore::SubsystemRegistration();
  VexoGameCore::SetLoadedAllSystems();
  EXPECT_EQ(VexoGameCore::State(), State::Starting);
  EXPECT_EQ(VexoGameCore::Instance(), nullptr);
  EXPECT_TRUE(capture->Contains(engine::LogType::Error, "VexoGameCore Instance null"));
}

}  // namespace
}  // namespace vexo
