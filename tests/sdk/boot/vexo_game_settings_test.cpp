/*
 * Tests the local settings asset and the singleton that loads it. The plain tests check the
 * default values, the remote key paired with each link type, and the error for a malformed file.
 * The fixture tests step frames to follow the singleton: its first frame loads the asset, and the
 * online services are asked to start about ten frames later, even when the asset is missing or the
 * services fail. Temporary resource folders carry the process id, so test processes running side
 * by side do not share them.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/assets/resources.hpp"
#include "engine/task/task_scheduler.hpp"
#include "platform/services/online_services.hpp"
#include "sdk/boot/vexo_game_settings.hpp"
#include "tests/support/engine_fixture.hpp"

namespace vexo {
namespace {

using Settings = VexoGameSettingsSo;

TEST(VexoGameSettingsSoTest, NewAssetDefaults) {
  Settings s;
  EXPECT_TRUE(s.debugConsoleInDebug);
  EXPECT_TRUE(s.fpsConsoleInDebug);
  EXPECT_FALSE(s.debugConsoleInRelease);
  EXPECT_FALSE(s.fpsConsoleInRelease);
  EXPECT_EQ(s.gameprefix, "");
  std::vector<std::string> keys;
  // The position in the list is the numeric value of the link type, so reordering the enum breaks
  // this check.
  for (int t = 0; t < 8; ++t) keys.push_back(s.GetUrl(static_cast<Settings::UrlType>(t)).first);
  EXPECT_EQ(keys, (std::vector<std::string>{"vexo.url.site", "vexo.version.android.updateurl", "vexo.version.ios.updateurl",
                                            "vexo.url.merch", "vexo.url.youtube", "vexo.url.discord", "vexo.url.tiktok",
                                            "vexo.url.instagram"}));
  s.urlTikTok = "https://tiktok.example";
  EXPECT_EQ(s.GetUrl(Settings::UrlType::TicTok), std::make_pair(std::string("vexo.url.tiktok"), s.urlTikTok));
  // These are the values just outside the range 0 to 7; both fall back to the site key.
  for (int outside : {8, -1}) EXPECT_EQ(s.GetUrl(static_cast<Settings::UrlType>(outside)).first, "vexo.url.site");
}

TEST(VexoGameSettingsSoTest, BuildAssetLoadsAndAWrongFieldNamesFileAndField) {
  auto asset = engine::Resources::Load<Settings>("VexoGameSettings");
  ASSERT_NE(asset, nullptr);
  EXPECT_FALSE(asset->gameScenes.empty());
  EXPECT_FLOAT_EQ(asset->splashScreenColor.a, 1.0f);

  auto dir = std::filesystem::temp_directory_path() / ("vexo-settings-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  { std::ofstream(dir / "VexoGameSettings.json") << R"({"gameScenes": ["A", 3]})"; }
  // The name was already loaded from the build's assets above. Resetting and moving the root makes
  // the next load read the broken file, which is closed by now because its stream was a temporary.
  engine::Resources::Reset();
  engine::Resources::SetRoot(dir);
  try {
    engine::Resources::Load<Settings>("VexoGameSettings");
    ADD_FAILURE() << "expected a format error";
  } catch (const engine::AssetFormatError& e) {
    EXPECT_NE(std::string(e.what()).find("VexoGameSettings.json"), std::string::npos) << e.what();
    // The index counts from zero: "A" is element 0, and the number 3, which is not a string, is
    // element 1.
    EXPECT_NE(std::string(e.what()).find("gameScenes[1]"), std::string::npos) << e.what();
  }
  engine::Resources::Reset();
  std::filesystem::remove_all(dir);
}

class VexoGameSettingsTest : public engine::testing::EngineFixture {
 protected:
  void TearDown() override {
    EngineFixture::TearDown();
    engine::Resources::Reset();
  }
  // Frame of the start request to the online services, -1 while none.
  int StartFrame() {
    // Looks before stepping, so a request that was already made is reported without running
    // another frame. It gives up after 40 frames.
    for (int i = 0; i < 40; ++i) {
      if (platform::OnlineServices::Get().InitializeCalls() > 0) return engine::Time::FrameCount();
      Step();
    }
    return -1;
  }
};

TEST_F(VexoGameSettingsTest, LoadsTheAssetBeforeItsFirstFrameAndStartsServicesTenFramesLater) {
  VexoSingleton<VexoGameSettings>::InstantiateSingleton(true);
  auto* s = VexoSingleton<VexoGameSettings>::Instance();
  // The singleton exists at once but its asset does not, so code that runs before the first frame
  // must expect null here.
  EXPECT_EQ(s->vexoGameSettingsSo, nullptr);
  Step();
  ASSERT_NE(s->vexoGameSettingsSo, nullptr);
  int started = StartFrame();
  // This is an absolute frame number, not a count of steps from here. The lower bound also rejects
  // the -1 returned when no request was made.
  EXPECT_GE(started, 10);
  EXPECT_LE(started, 12);
  Step(5);
  EXPECT_EQ(platform::OnlineServices::Get().State(), platform::ServicesState::Initialized);
  EXPECT_EQ(LoggedProblems(), "");
}

TEST_F(VexoGameSettingsTest, MissingAssetIsReportedAndServicesStillStart) {
  auto empty = std::filesystem::temp_directory_path() / ("vexo-empty-" + std::to_string(::getpid()));
  std::filesystem::create_directories(empty);
  engine::Resources::SetRoot(empty);
  // Two failures at once: no asset in the empty folder, and services that refuse to start. The
  // first must not prevent the start request, and the second must be logged exactly once.
  platform::OnlineServices::Get().Configure({.fail = true, .failMessage = "no network"});
  VexoSingleton<VexoGameSettings>::InstantiateSingleton(true);
  Step();
  EXPECT_EQ(VexoSingleton<VexoGameSettings>::Instance()->vexoGameSettingsSo, nullptr);
  EXPECT_TRUE(LogCapture().Contains(engine::LogType::Error,
                                    "<color=red>[VexoGameSettings] VexoSettings Not Loaded == null</color>"));
  EXPECT_GE(StartFrame(), 10);
  Step(5);
  EXPECT_EQ(LogCapture().Count(engine::LogType::Exception, "no network"), 1u);
  std::filesystem::remove_all(empty);
}

TEST_F(VexoGameSettingsTest, SplashFlagOnlyGoesFromFalseToTrue) {
  VexoSingleton<VexoGameSettings>::InstantiateSingleton(true);
  auto* s = VexoSingleton<VexoGameSettings>::Instance();
  EXPECT_FALSE(s->splashScreenLoaded());
  s->SetSplashScreenLoaded(true);
  // Once set, the flag ignores a later false, so code that has seen the splash loaded can rely on
  // it. No frame has run here, so the flag does not depend on the asset either.
  s->SetSplashScreenLoaded(false);
  EXPECT_TRUE(s->splashScreenLoaded());
}

}  // namespace
}  // namespace vexo
