// Whole launches of the real build: headless runs of the manifest, in this process or as the
// vexo-farm executable.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <regex>
#include <sstream>

#include "app/build_manifest.hpp"
#include "engine/app/application.hpp"
#include "engine/assets/player_prefs.hpp"
#include "engine/assets/resources.hpp"
#include "engine/log/sinks.hpp"
#include "platform/savefile/save_file.hpp"
#include "sdk/boot/vexo_game_core.hpp"
#include "sdk/boot/vexo_scene_manager.hpp"
#include "tests/sdk/analytics/analytics_recorder.hpp"
#include "tests/support/engine_fixture.hpp"

namespace app {
namespace {

class Launch : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Log::SetSinks({capture});
    engine::ApplicationSettings settings;
    settings.persistentDataPath = data.Path();
    engine::Application::Configure(settings);
  }
  void TearDown() override {
    engine::PlayerPrefs::Close();
    platform::SaveFile::Close();
    engine::Resources::Reset();
    engine::Log::ResetSinks();
  }
  engine::testing::TempDir data;
  std::shared_ptr<engine::CaptureSink> capture = std::make_shared<engine::CaptureSink>();
};

TEST_F(Launch, FourSecondsBringTheSdkUpAndRemoveTheLoaderAndSplash) {
  engine::AppRunner runner(MakeBuildManifest());
  runner.RunSeconds(4.0, 1.0f / 60.0f);
  EXPECT_EQ(vexo::VexoGameCore::State(), vexo::VexoGameCore::CoreState::LoadedAllSystems);
  EXPECT_FALSE(vexo::VexoSceneManager::GetSceneIfOpen("[Vexo]SplashScreen").IsValid());
  std::string tree = runner.GetWorld().DescribeHierarchy();
  EXPECT_EQ(tree.find("[Vexo] Loader"), std::string::npos) << tree;
  EXPECT_EQ(tree.find("Main Camera"), std::string::npos) << tree;
  EXPECT_NE(tree.find("    [Vexo] vexo::TemplateSoundManager\n"), std::string::npos) << tree;
  EXPECT_TRUE(capture->Contains(engine::LogType::Info, "Sound Manager Init"));
  EXPECT_EQ(capture->Count(engine::LogType::Error) + capture->Count(engine::LogType::Exception), 0u);
}

TEST_F(Launch, AnalyticsSwitchedOnSendsTheApplicationStartOncePerLaunch) {
  // The build's resources, with analytics switched on in the settings asset.
  std::filesystem::path assets = data.Path() / "resources";
  std::filesystem::copy(std::filesystem::path(VEXO_SOURCE_DIR) / "assets" / "resources", assets);
  std::ifstream in(assets / "VexoGameSettings.json");
  std::stringstream text;
  text << in.rdbuf();
  in.close();
  std::string json = std::regex_replace(text.str(), std::regex("\"vexoAnalyticsEnabled\": false"), "\"vexoAnalyticsEnabled\": true");
  std::ofstream(assets / "VexoGameSettings.json") << json;

  vexo::testing::AnalyticsRecorder recorder;
  {
    engine::AppRunner runner(MakeBuildManifest());
    runner.Start();
    engine::Resources::SetRoot(assets);
    runner.RunSeconds(3.0, 1.0f / 60.0f);
  }
  size_t starts = 0;
  for (auto& e : recorder.Events())
    if (e.event.VexoAnalyticsEventType == vexo::VexoAnalyticsEventType::Application &&
        e.event.VexoAnalyticsApplicationEventType == vexo::VexoAnalyticsApplicationEventType::Started)
      ++starts;
  EXPECT_EQ(starts, 1u);
}

TEST_F(Launch, ThreeLaunchesOfTheExecutableCountThree) {
  const std::string command = std::string(VEXO_FARM_BINARY) + " --headless --seconds 1 --data '" + data.Path().string() + "' > /dev/null 2>&1";
  for (int i = 0; i < 3; ++i) ASSERT_EQ(std::system(command.c_str()), 0) << command;
  platform::SaveFile::Open(data.Path() / "savefile.sqlite");
  EXPECT_EQ(platform::SaveFile::Load("Vexo_load_i", 0), 3);
}

}  // namespace
}  // namespace app
