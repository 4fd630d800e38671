/*
 * Runs small applications through AppRunner and checks the startup order, the frame counts and
 * quitting. A BuildManifest supplies scenes and staged hooks and is moved into the runner;
 * starting runs the hooks around the build of the first scene, and the Run calls then step frames
 * until their count is reached or quitPoll returns true. RunSeconds also works without an earlier
 * Start.
 */
#include <gtest/gtest.h>

#include "engine/loop/app_runner.hpp"
#include "tests/support/engine_fixture.hpp"

namespace engine::testing {
namespace {

using ::testing::ElementsAre;

class Quitter : public Component {
 public:
  // Set by the scene builder right after AddComponent. OnAppQuit uses it unchecked, so it must be
  // set before the app quits.
  Journal* j = nullptr;

 protected:
  void OnAppQuit() override { j->Add("quit " + Name()); }
};

TEST(AppRunnerTest, StagesRunInOrderAroundTheFirstScene) {
  Journal j;
  BuildManifest m;
  m.scenes.push_back({"Boot", "Assets/Scenes/Boot.scene", [&](Scene) { j.Add("build Boot"); }});
  // Listed out of order on purpose: the stage decides, not the list.
  for (auto [stage, name] : {std::pair{StartupStage::AfterSceneLoad, "afterScene"},
                             {StartupStage::BeforeSceneLoad, "beforeScene"},
                             {StartupStage::SubsystemRegistration, "registration"},
                             {StartupStage::BeforeSplashScreen, "beforeSplash"},
                             {StartupStage::AfterAssembliesLoaded, "afterAssemblies"}})
    m.hooks.push_back({stage, name, [&j, n = std::string(name)] { j.Add(n); }});
  // Subscribing before the scene loads is what lets the hook hear the first scene: "loaded Boot"
  // lands between the build and the afterScene hook.
  m.hooks.push_back({StartupStage::BeforeSceneLoad, "subscribe", [&] {
                       SceneManager::Get().sceneLoaded.Subscribe([&](Scene s, LoadSceneMode) { j.Add("loaded " + s.Name()); });
                     }});
  // The exception must be logged and must not stop startup: the scene and the afterScene hook
  // still follow.
  m.hooks.push_back({StartupStage::BeforeSceneLoad, "throws", [] { throw std::runtime_error("bad hook"); }});
  auto capture = std::make_shared<CaptureSink>();
  Log::SetSinks({capture});
  {
    // The block destroys the runner before ResetSinks, so anything logged during its shutdown
    // still goes to capture.
    AppRunner app(std::move(m));
    app.Start();
    EXPECT_THAT(j.lines, ElementsAre("registration", "afterAssemblies", "beforeSplash", "beforeScene", "build Boot",
                                     "loaded Boot", "afterScene"));
    EXPECT_TRUE(capture->Contains(LogType::Exception, "bad hook"));
  }
  Log::ResetSinks();
}

TEST(AppRunnerTest, RunSecondsCountsWholeFramesOfAFloatDt) {
  BuildManifest m;
  m.scenes.push_back({"Boot", "Assets/Boot.scene", [](Scene) {}});
  AppRunner app(std::move(m));
  EXPECT_EQ(app.RunSeconds(30.0, 1.0f / 60.0f), 1800) << "a float 1/60 is a little over a sixtieth";
  // 0.05 / 0.02 is 2.5, and the half frame is dropped. The line above shows that only a tiny float
  // error is forgiven: 30 s comes to just under 1800 frames, yet counts as 1800.
  EXPECT_EQ(app.RunSeconds(0.05, 0.02f), 2);
}

// More frames than an int counts (35 791 396 s at 1/60 and beyond): the run goes on until it is quit.
TEST(AppRunnerTest, RunSecondsOfAnyLengthRunsUntilQuit) {
  // 35791396 * 60 is 2147483760, just past the largest 32-bit int, 2147483647.
  for (double seconds : {35791396.0, 1e12, 1e300}) {
    BuildManifest m;
    m.scenes.push_back({"Boot", "Assets/Boot.scene", [](Scene) {}});
    AppRunner app(std::move(m));
    int frames = 0;
    app.quitPoll = [&] { return ++frames == 20; };
    EXPECT_EQ(app.RunSeconds(seconds, 1.0f / 60.0f), 20) << seconds;
  }
}

TEST(AppRunnerTest, RunsFramesAndQuitsOnRequest) {
  BuildManifest m;
  Journal j;
  m.scenes.push_back({"Boot", "Assets/Boot.scene", [&](Scene) { GameObject::Create("Q").AddComponent<Quitter>().j = &j; }});
  AppRunner app(std::move(m));
  EXPECT_EQ(app.RunSeconds(1.0, 0.02f), 50);
  EXPECT_EQ(Time::FrameCount(), 50);
  int frames = 0;
  // Set only after the first run, so those 50 frames ran with no poll. The third call now ends the
  // run early, at 3 frames of 10.
  app.quitPoll = [&] { return ++frames == 3; };
  EXPECT_EQ(app.RunFrames(10, 0.02f), 3);
  EXPECT_THAT(j.lines, ElementsAre("quit Q"));
  // Once the app has quit, Step reports false.
  EXPECT_FALSE(app.Step(0.02f));
}

}  // namespace
}  // namespace engine::testing
