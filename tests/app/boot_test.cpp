// The real build manifest, booted headless.
#include <gtest/gtest.h>

#include "app/build_manifest.hpp"
#include "engine/app/application.hpp"
#include "engine/assets/player_prefs.hpp"
#include "engine/log/sinks.hpp"
#include "tests/support/engine_fixture.hpp"
#include "sdk/boot/vexo_game_core.hpp"

namespace app {
namespace {

// Five frames at 1/60 s are about 0.083 s of game time, so the core is checked while it still
// waits for its systems.
TEST(Boot, CoreObjectsAreKeptAndSplashSceneIsActive) {
  auto capture = std::make_shared<engine::CaptureSink>();
  engine::Log::SetSinks({capture});
  engine::testing::TempDir data;
  engine::ApplicationSettings settings;
  settings.persistentDataPath = data.Path();
  engine::Application::Configure(settings);
  {
    // The inner block destroys the runner before the error count is taken, so anything logged
    // while it shuts down is counted too.
    engine::AppRunner runner(MakeBuildManifest());
    runner.RunFrames(5, 1.0f / 60.0f);
    std::string tree = runner.GetWorld().DescribeHierarchy();
    EXPECT_NE(tree.find("Scene \"[Vexo]SplashScreen\" (Assets/Vexo/Scenes/[Vexo]SplashScreen.scene) [active]"),
              std::string::npos)
        << tree;
    // Cuts the dump from the persistent scene's heading to its end, so the objects checked next
    // can't be matched in a scene listed earlier. If the heading is missing, substr throws and the
    // test fails.
    auto persistent = tree.substr(tree.find("Scene \"DontDestroyOnLoad\""));
    EXPECT_NE(persistent.find("  [Vexo] Singletons\n"), std::string::npos) << tree;
    EXPECT_NE(persistent.find("  [Vexo] GameCore\n"), std::string::npos) << tree;
    EXPECT_EQ(vexo::VexoGameCore::State(), vexo::VexoGameCore::CoreState::LoadedWaitSystems);
  }
  EXPECT_EQ(capture->Count(engine::LogType::Error) + capture->Count(engine::LogType::Exception), 0u);
  engine::PlayerPrefs::Close();
  engine::Log::ResetSinks();
}

}  // namespace
}  // namespace app
