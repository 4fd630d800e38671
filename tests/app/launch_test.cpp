// Whole launches of the real build: headless runs of the manifest, in this process or as the
// vexo-farm executable.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/build_manifest.hpp"
#include "engine/app/application.hpp"
#include "engine/assets/player_prefs.hpp"
#include "engine/assets/resources.hpp"
#include "engine/core/run_state.hpp"
#include "engine/log/sinks.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/ui_system.hpp"
#include "platform/savefile/save_file.hpp"
#include "sdk/boot/vexo_game_core.hpp"
#include "sdk/boot/vexo_scene_manager.hpp"
#include "sdk/ui/vexo_default_ux.hpp"
#include "sdk/ui/vexo_review.hpp"
#include "sdk/ui/vexo_ui_window_review.hpp"
#include "tests/sdk/analytics/analytics_recorder.hpp"
#include "tests/support/engine_fixture.hpp"

namespace app {
namespace {

// The test framework builds a new fixture for each test, so each has its own empty data folder and
// its own captured log. The settings are configured before a test builds a runner. Tests that
// start the executable pass it the same folder by --data and read the results from files, since
// its log doesn't reach the capture here.
class Launch : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Log::SetSinks({capture});
    engine::ApplicationSettings settings;
    settings.persistentDataPath = data.Path();
    engine::Application::Configure(settings);
  }
  void TearDown() override {
    engine::ResetRunState();  // the runner forgets its run; this also forgets what the test set up
    engine::Log::ResetSinks();
  }
  engine::testing::TempDir data;
  std::shared_ptr<engine::CaptureSink> capture = std::make_shared<engine::CaptureSink>();
};

TEST_F(Launch, FourSecondsBringTheSdkUpAndRemoveTheLoaderAndSplash) {
  engine::AppRunner runner(MakeBuildManifest());
  // Four seconds at 1/60 s are about 240 frames, enough for the core to get past the waiting state
  // and for the splash scene to close.
  runner.RunSeconds(4.0, 1.0f / 60.0f);
  EXPECT_EQ(vexo::VexoGameCore::State(), vexo::VexoGameCore::CoreState::LoadedAllSystems);
  EXPECT_FALSE(vexo::VexoSceneManager::GetSceneIfOpen("[Vexo]SplashScreen").IsValid());
  std::string tree = runner.GetWorld().DescribeHierarchy();
  EXPECT_EQ(tree.find("[Vexo] Loader"), std::string::npos) << tree;
  EXPECT_EQ(tree.find("Main Camera"), std::string::npos) << tree;
  // The four leading spaces and the line break are part of the match, so the object must stand at
  // that depth in the tree and have exactly this name.
  EXPECT_NE(tree.find("    [Vexo] vexo::TemplateSoundManager\n"), std::string::npos) << tree;
  EXPECT_TRUE(capture->Contains(engine::LogType::Info, "Sound Manager Init"));
  EXPECT_EQ(capture->Count(engine::LogType::Error) + capture->Count(engine::LogType::Exception), 0u);
}

TEST_F(Launch, AnalyticsSwitchedOnSendsTheApplicationStartOncePerLaunch) {
  // The build's resources, with analytics switched on in the settings asset.
  std::filesystem::path assets = data.Path() / "resources";
  // Without the recursive option only the files directly in the folder are copied, not what its
  // subfolders hold. The copy lets the test edit the settings without touching the source tree.
  std::filesystem::copy(std::filesystem::path(VEXO_SOURCE_DIR) / "assets" / "resources", assets);
  std::ifstream in(assets / "VexoGameSettings.json");
  std::stringstream text;
  text << in.rdbuf();
  // The text is already in memory. Closing here ends the reading before the same file is opened
  // again and truncated for writing.
  in.close();
  // The pattern includes the single space after the colon. When nothing matches, regex_replace
  // returns the text unchanged, so reformatting the asset would leave analytics as the build has
  // it and the count below would show it.
  std::string json = std::regex_replace(text.str(), std::regex("\"vexoAnalyticsEnabled\": false"), "\"vexoAnalyticsEnabled\": true");
  std::ofstream(assets / "VexoGameSettings.json") << json;

  // Built before the runner and destroyed after it, so the recorder is there for the whole launch,
  // including the runner's shutdown.
  vexo::testing::AnalyticsRecorder recorder;
  {
    engine::AppRunner runner(MakeBuildManifest());
    // Start is called on its own here to open a gap before the first frame of RunSeconds. The root
    // is changed in that gap, so resources loaded by those frames come from the edited copy.
    runner.Start();
    engine::Resources::SetRoot(assets);
    runner.RunSeconds(3.0, 1.0f / 60.0f);
  }
  size_t starts = 0;
  for (auto& e : recorder.Events())
    if (e.event.VexoAnalyticsEventType == vexo::VexoAnalyticsEventType::Application &&
        e.event.VexoAnalyticsApplicationEventType == vexo::VexoAnalyticsApplicationEventType::Started)
      ++starts;
  // Exactly one, so a start that is lost and one that is sent twice both fail.
  EXPECT_EQ(starts, 1u);
}

TEST_F(Launch, ThreeLaunchesOfTheExecutableCountThree) {
  // The path stands in single quotes so the shell keeps it as one argument. The three runs share
  // this folder, which is what lets the count grow from run to run.
  const std::string command = std::string(VEXO_FARM_BINARY) + " --headless --seconds 1 --data '" + data.Path().string() + "' > /dev/null 2>&1";
  // std::system returns when the command has ended, so the runs follow each other and the save
  // file is opened below only after the last one.
  for (int i = 0; i < 3; ++i) ASSERT_EQ(std::system(command.c_str()), 0) << command;
  platform::SaveFile::Open(data.Path() / "savefile.sqlite");
  // The default of 0 makes a count that was never saved fail as well.
  EXPECT_EQ(platform::SaveFile::Load("Vexo_load_i", 0), 3);
}

// The executable runs as the kind of build it is (the debug console and the FPS display only in a
// debug build kind); --debug and --release choose the other.
TEST_F(Launch, TheDebugOverlaysFollowTheBuildKind) {
  const auto tree = data.Path() / "tree.txt";
  // With no flag the expected value comes from how this test program was built, so it relies on
  // the executable being built as the same kind. The two flags begin with a space because they are
  // joined directly to the quoted path; without it the shell would read them as part of the
  // folder's name.
  for (const auto& [flag, debug] : {std::pair<std::string, bool>{"", engine::Application::BuiltAsDebug()},
                                    {" --debug", true}, {" --release", false}}) {
    const std::string command = std::string(VEXO_FARM_BINARY) + " --headless --no-draw --seconds 3 --hierarchy --data '" +
                                data.Path().string() + "'" + flag + " > '" + tree.string() + "' 2>/dev/null";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    std::ifstream in(tree);
    std::stringstream text;
    text << in.rdbuf();
    // The comparison with debug works both ways: the overlays must be in the tree for a debug run
    // and absent from it for a release run.
    for (const char* overlay : {"[Vexo] FpsConsole", "[Vexo] DebugConsole"})
      EXPECT_EQ(text.str().find(overlay) != std::string::npos, debug) << overlay << " with '" << flag << "'";
  }
}

TEST_F(Launch, ABadInputLineIsRefusedBeforeTheRunWithFileAndLine) {
  const auto input = data.Path() / "taps.txt";
  { std::ofstream(input) << "10 down 540 960\n11 up 540 nine\n"; }
  const auto err = data.Path() / "err.txt";
  const std::string command = std::string(VEXO_FARM_BINARY) + " --headless --frames 5 --data '" +
                              data.Path().string() + "' --input '" + input.string() + "' 2> '" + err.string() + "'";
  int status = std::system(command.c_str());
  // std::system returns a wait status, not an exit code. WEXITSTATUS has a meaning only when the
  // process ended by itself, so that is asserted first.
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 2);
  std::ifstream in(err);
  std::stringstream text;
  text << in.rdbuf();
  EXPECT_NE(text.str().find(input.string() + ":2: the position"), std::string::npos) << text.str();
  EXPECT_FALSE(std::filesystem::exists(data.Path() / "savefile.sqlite")) << "the run must not start";
}

TEST_F(Launch, TheEventsFileHoldsOneJsonObjectALine) {
  const auto events = data.Path() / "events.jsonl";
  const std::string command = std::string(VEXO_FARM_BINARY) + " --headless --seconds 1 --data='" +
                              data.Path().string() + "' --events='" + events.string() + "' > /dev/null 2>&1";
  ASSERT_EQ(std::system(command.c_str()), 0) << command;
  std::ifstream in(events);
  ASSERT_TRUE(in) << "no events file";
  for (std::string line; std::getline(in, line);) {
    // parse throws on a line that isn't a complete JSON value, which fails the test, so an object
    // spread over several lines is caught here.
    auto json = nlohmann::json::parse(line);
    for (const char* key : {"frame", "time", "source", "event"}) EXPECT_TRUE(json.contains(key)) << line;
  }
}

// The executable is driven by a script of inputs by frame number, and the events file is then read
// to see what the window did. The 300 frames leave 58 after the last input at frame 242.
TEST_F(Launch, TheBackKeyOpensTheExitWindowAndATapOnItsCloseControlHidesIt) {
  // The exit window's close control stands at (540, 780) on the 1080 x 1920 reference screen.
  const auto input = data.Path() / "exit.txt";
  { std::ofstream(input) << "# back, then tap Close\n200 key Escape\n240 down 540 780\n242 up 540 780\n"; }
  const auto events = data.Path() / "events.jsonl";
  const std::string command = std::string(VEXO_FARM_BINARY) + " --headless --frames 300 --data '" + data.Path().string() +
                              "' --events '" + events.string() + "' --input '" + input.string() + "' > /dev/null 2>&1";
  ASSERT_EQ(std::system(command.c_str()), 0) << command;
  std::ifstream in(events);
  ASSERT_TRUE(in) << "no events file";
  std::vector<std::string> windows;
  for (std::string line; std::getline(in, line);) {
    auto json = nlohmann::json::parse(line);
    // The default "" lets ui events without a window field drop out instead of throwing. A kept
    // event becomes a text such as "WindowShown@201", the event's name and its frame.
    if (json["source"] == "ui" && json.value("window", "") == "WindowExitGame")
      windows.push_back(json["event"].get<std::string>() + "@" + std::to_string(json["frame"].get<int>()));
  }
  ASSERT_EQ(windows.size(), 2u) << ::testing::PrintToString(windows);
  EXPECT_EQ(windows[0].substr(0, 12), "WindowShown@");
  EXPECT_EQ(windows[1].substr(0, 13), "WindowHidden@");
  // "WindowHidden@" is 13 characters long, so the rest is the frame number. The window may not
  // hide before the release at frame 242.
  EXPECT_GE(std::stoi(windows[1].substr(13)), 242);
}

// A person's taps, through the input devices: the HUD's settings button opens the default settings
// window, its sound toggle switches sound off, its close control hides it, and the switch is saved. On
// a smaller screen of the same shape the HUD (anchored to the top-right corner) and the stock window
// (scaled by width) stand at the same fractions of the screen, so the taps are the reference ones
// scaled.
TEST_F(Launch, TappingTheHudSettingsButtonTheSoundToggleAndCloseSavesSoundOff) {
  struct Screen {
    int width, height;
  };
  for (const Screen screen : {Screen{1080, 1920}, Screen{720, 1280}}) {
    SCOPED_TRACE(std::to_string(screen.width) + "x" + std::to_string(screen.height));
    // A folder for each screen size, so the sound setting saved by the first pass can't satisfy
    // the check of the second.
    engine::testing::TempDir run;
    // The factor is 1 for the reference screen and about 0.667 for 720 x 1280. The cast drops the
    // fraction, so (980, 1820) becomes "653 1213", less than a pixel from the exact point.
    const float k = static_cast<float>(screen.width) / 1080.0f;
    auto at = [k](float x, float y) { return std::to_string(static_cast<int>(x * k)) + " " + std::to_string(static_cast<int>(y * k)); };
    // On the reference screen: the settings button at (980, 1820), the window's "ToggleSound" at
    // (690, 1180) and its "ButtonClose" at (540, 630).
    const auto input = run.Path() / "settings.txt";
    {
      // The stream lives in its own block, so the script is flushed and closed before the
      // executable reads it.
      std::ofstream out(input);
      out << "# settings, sound off, close\n"
          << "400 down " << at(980, 1820) << "\n402 up " << at(980, 1820) << "\n"
          << "440 down " << at(690, 1180) << "\n442 up " << at(690, 1180) << "\n"
          << "480 down " << at(540, 630) << "\n482 up " << at(540, 630) << "\n";
    }
    const auto events = run.Path() / "events.jsonl";
    const std::string command = std::string(VEXO_FARM_BINARY) + " --headless --no-draw --frames 540 --screen " +
                                std::to_string(screen.width) + "x" + std::to_string(screen.height) + " --data '" +
                                run.Path().string() + "' --events '" + events.string() + "' --input '" + input.string() +
                                "' > '" + (run.Path() / "run.log").string() + "' 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    std::ifstream in(events);
    ASSERT_TRUE(in) << "no events file";
    std::vector<std::string> windows;
    bool levelLoaded = false;
    for (std::string line; std::getline(in, line);) {
      auto json = nlohmann::json::parse(line);
      // The HUD being tapped belongs to the level, so this tells a level that never loaded from a
      // button that didn't react.
      if (json["source"] == "game" && json["event"] == "SceneLoaded" && json.value("scene", "") == "Level01") levelLoaded = true;
      if (json["source"] == "ui" && json.value("window", "") == "WindowSettings")
        windows.push_back(json["event"].get<std::string>() + "@" + std::to_string(json["frame"].get<int>()));
    }
    ASSERT_TRUE(levelLoaded) << "level 1 did not load before the taps";
    // Exactly one showing and one hiding: a window that opens twice or stays open fails here.
    ASSERT_EQ(windows.size(), 2u) << ::testing::PrintToString(windows);
    EXPECT_EQ(windows[0], "WindowShown@402") << "the click lands with the release";
    EXPECT_EQ(windows[1].substr(0, 13), "WindowHidden@");
    platform::SaveFile::Open(run.Path() / "savefile.sqlite");
    // The default is true, so the check passes only if false was really saved.
    EXPECT_FALSE(platform::SaveFile::Load("OnSounds", true));
    // Closed in each pass, before its folder is removed and before the next pass opens another
    // file.
    platform::SaveFile::Close();
  }
}

// A window the manager opens (the review window) stands in front of the level's HUD: its dimmed
// backdrop covers the flask and the gear, and a tap on the gear lands on the backdrop, not on the gear.
TEST_F(Launch, AnOpenWindowIsInFrontOfTheHudAndItsBackdropTakesTheTapsBehindIt) {
  engine::AppRunner runner(MakeBuildManifest());
  runner.RunSeconds(4.0, 1.0f / 60.0f);
  engine::Button* gear = nullptr;
  // The button is found by its object's name among the buttons in the scene, so renaming it in the
  // level breaks this test at the assertion below.
  for (engine::Button* b : engine::FindObjectsOfType<engine::Button>())
    if (b->GetGameObject().Name() == "ButtonSettings") gear = b;
  ASSERT_NE(gear, nullptr) << "the level's HUD has no settings button";
  vexo::VexoReview::ShowReview();
  // The window gets two frames to appear and be drawn before it is looked up and its place is
  // read.
  runner.RunFrames(2, 1.0f / 60.0f);
  auto* review = engine::FindFirstObjectOfType<vexo::VexoUiWindowReview>();
  ASSERT_NE(review, nullptr) << "the review window is not open";

  const auto& drawn = engine::UiSystem::Current().DrawList();
  // Gives an object's index in the draw list, where a later entry is drawn over an earlier one, or
  // -1 if it isn't there. That is why the backdrop's own index is checked to be 0 or more before
  // the two are compared.
  auto place = [&](const engine::GameObject& go) {
    for (size_t i = 0; i < drawn.size(); ++i)
      if (drawn[i].rect.TryGet() == go.GetComponent<engine::RectTransform>()) return static_cast<long>(i);
    return -1L;
  };
  const long backdrop = place(review->GetGameObject());
  ASSERT_GE(backdrop, 0);
  EXPECT_LT(place(gear->GetGameObject()), backdrop) << "the gear draws over the open window";

  const engine::Vector2 at = *engine::UiScreenCenter(gear->GetGameObject());
  // Press and release are injected with a frame between them, so the UI sees them as two steps as
  // with a real tap. Two more frames then give a settings window time to open if the gear did get
  // the click.
  engine::Input::InjectPointerDown({at.x, at.y});
  runner.RunFrames(1, 1.0f / 60.0f);
  engine::Input::InjectPointerUp({at.x, at.y});
  runner.RunFrames(2, 1.0f / 60.0f);
  auto* ux = engine::FindFirstObjectOfType<vexo::VexoDefaultUx>();
  ASSERT_NE(ux, nullptr);
  EXPECT_FALSE(ux->Settings()->CurrentWindowSettings()->ActiveSelf()) << "the gear was tapped through the window";
  // The tap must not close the review window either: the backdrop takes it and the window stays.
  EXPECT_TRUE(review->GetGameObject().ActiveInHierarchy());
}

}  // namespace
}  // namespace app
