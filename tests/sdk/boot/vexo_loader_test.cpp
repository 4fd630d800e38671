#include <gtest/gtest.h>

#include <chrono>
#include <limits>
#include <stdexcept>
#include <thread>

#include "engine/app/application.hpp"
#include "engine/assets/prefab_asset.hpp"
#include "engine/assets/resources.hpp"
#include "platform/savefile/save_file.hpp"
#include "sdk/analytics/vexo_analytics_application.hpp"
#include "sdk/boot/vexo_game_core.hpp"
#include "sdk/boot/vexo_game_settings.hpp"
#include "sdk/boot/vexo_loader.hpp"
#include "sdk/boot/vexo_scene_manager.hpp"
#include "sdk/boot/vexo_splash_screen.hpp"
#include "sdk/foundation/vexo_root_for_singletons.hpp"
#include "engine/task/task_scheduler.hpp"
#include "tests/support/engine_fixture.hpp"

namespace vexo {
namespace {

using State = VexoLoader::VexoLoaderState;
using engine::testing::Journal;

struct NullProvider : IAnalyticsProvider {
  void Initialize(bool, engine::Component*) override {}
};

// Boots the SDK core with a boot scene holding the loader and its camera, and the splash scene.
class VexoLoaderTest : public engine::testing::EngineFixture {
 protected:
  void Boot() {
    Scenes().SetBuildList({{"Boot", "Assets/Scenes/Boot.scene",
                            [this](engine::Scene) {
                              auto& cam = engine::GameObject::Create("Camera").AddComponent<engine::Camera>();
                              auto& l = engine::GameObject::Create("Loader").AddComponent<VexoLoader>();
                              l.coreCamera = &cam;
                              l.packetLoader = packets;
                              loader = &l;
                              camera = &cam;
                              createdAt = engine::Time::CurrentTime();
                            }},
                           {VexoGameSettingsSo::SplashScreenSceneName, "Assets/Vexo/Splash.scene",
                            [](engine::Scene) { engine::GameObject::Create("Splash").AddComponent<VexoSplashScreen>(); }}});
    VexoLoader::Append<VexoLoader::StatusListener>(VexoLoader::UpdateStateLoaderFuncList,
                                                   [this](const std::string& t) { status.Add(t); });
    VexoGameCore::SubsystemRegistration();
    VexoGameCore::BeforeSceneLoad();
    Scenes().LoadSceneNow(0);
  }
  // Steps until the loader has reached `state` or a later one (states without a wait pass within one
  // frame); the frames it took, or -1. A deterministic world waits for the loader's worker within each
  // frame, so a frame count bounds the wait. A real-time world does not: there the worker is waited
  // for by time (frames go on, giving up the CPU between them, for up to 30 s of wall time), so a slow,
  // busy or single CPU only makes the wait longer.
  int StepUntil(State state, int frames = 400) {
    const bool realTime = !GetWorld().IsDeterministic();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    for (int i = 0; realTime ? std::chrono::steady_clock::now() < deadline : i < frames; ++i) {
      if (loader && loader->CurrentState() >= state) return i;
      if (!loader) return -1;
      Step();
      if (realTime) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return -1;
  }
  bool SplashOpen() { return VexoSceneManager::GetSceneIfOpen(VexoGameSettingsSo::SplashScreenSceneName).IsValid(); }
  // Boots with a game that hands back `handOverAt` seconds of game time after the loader was made (or
  // as soon as the core is loaded, when later); the seconds from hand-over and from creation to the
  // splash going, or -1.
  struct SplashTimes {
    double fromHandOver = -1;
    double fromCreation = -1;
  };
  SplashTimes SplashGoneWithHandOverAt(double handOverAt) {
    VexoLoader::GameStartActionAfterLoadCores = [this](std::function<void()> next) { continuation = std::move(next); };
    Boot();
    if (StepUntil(State::LoadedCore) < 0) return {};
    while (engine::Time::CurrentTime() - createdAt < handOverAt - 1e-6) Step();
    if (!continuation) return {};
    const double handedOver = engine::Time::CurrentTime();
    continuation();
    for (int i = 0; i < 400; ++i) {
      Step();
      const double now = engine::Time::CurrentTime();
      if (!SplashOpen()) return {now - handedOver, now - createdAt};
    }
    return {};
  }
  std::function<void()> continuation;

  std::shared_ptr<VexoPacketLoader> packets;
  engine::Ref<VexoLoader> loader;
  engine::Ref<engine::Camera> camera;
  double createdAt = 0;
  Journal status;
  Journal j;
};

TEST_F(VexoLoaderTest, RunsEveryStateToLoadedGameAndUnloadsTheSplashAfterTwoAndAHalfSeconds) {
  packets = std::make_shared<VexoPacketLoader>();
  packets->packets.push_back(std::make_shared<LoadPacketBundle>());
  Boot();
  ASSERT_GE(StepUntil(State::LoadedGame), 0) << LoggedProblems();
  EXPECT_TRUE(VexoLoader::GameReached());
  for (int s = static_cast<int>(State::LoadingSaveLoad); s <= static_cast<int>(State::LoadedGame); ++s)
    EXPECT_EQ(VexoLoader::TimesEntered(static_cast<State>(s)), 1) << VexoLoader::StateName(static_cast<State>(s));
  EXPECT_EQ(VexoGameCore::State(), VexoGameCore::CoreState::LoadedAllSystems);
  EXPECT_TRUE(camera == nullptr) << "the loader's camera goes once the game is up";
  Step(10);  // the loader's object goes 0.1 s later
  EXPECT_TRUE(loader == nullptr);
  double unloadedAt = -1;
  for (int i = 0; i < 200 && unloadedAt < 0; ++i) {
    Step();
    if (!SplashOpen()) unloadedAt = engine::Time::CurrentTime();
  }
  EXPECT_GE(unloadedAt - createdAt, 2.5 - 1e-6);
  EXPECT_LE(unloadedAt - createdAt, 2.5 + 0.05);
  EXPECT_EQ(status.lines, (std::vector<std::string>{"Проверка обновлений...", "Загрузка завершена!"}));
  EXPECT_EQ(platform::SaveFile::Load("Vexo_load_i", 0), 1);
  EXPECT_EQ(LoggedProblems(), "");
}

TEST_F(VexoLoaderTest, WithoutPacketLoaderSaysLoadingOnceAndGoesOn) {
  Boot();
  ASSERT_GE(StepUntil(State::LoadedCore), 0) << LoggedProblems();
  EXPECT_EQ(status.lines, std::vector<std::string>{"Загрузка..."});
}

TEST_F(VexoLoaderTest, AnalyticsOffStillRunsFactoriesAndAfterActionsButInitialisesNothing) {
  VexoLoader::Append<VexoLoader::ProviderFactory>(VexoLoader::AnalyticsInitializeFuncList, [this] {
    j.Add("factory A");
    throw std::runtime_error("factory failed");
    return std::shared_ptr<IAnalyticsProvider>();
  });
  VexoLoader::Append<VexoLoader::ProviderFactory>(VexoLoader::AnalyticsInitializeFuncList, [this] {
    j.Add("factory B");
    return std::make_shared<NullProvider>();
  });
  VexoLoader::Append<VexoLoader::Action>(VexoLoader::AfterAnalyticsInitializeFuncList, [this] { j.Add("after"); });
  auto settings = std::make_shared<VexoGameSettingsSo>();  // the stock values: analytics off
  engine::Resources::Register("VexoGameSettings", settings);
  struct Forget {
    ~Forget() { engine::Resources::Reset(); }
  } forget;
  Boot();
  ASSERT_GE(StepUntil(State::LoadingDebugUi), 0);
  EXPECT_EQ(j.lines, (std::vector<std::string>{"factory A", "factory B", "after"}));
  EXPECT_EQ(LogCapture().Count(engine::LogType::Exception, "factory failed"), 1u);
  EXPECT_TRUE(VexoAnalyticsApplication::AnalyticsProviders().empty()) << "analytics is off in the settings";
  EXPECT_FALSE(VexoLoader::AnalyticsInitializeFuncList.has_value()) << "factories run once per launch";
}

TEST_F(VexoLoaderTest, SystemListsRunAFrameApartAndAFailingEntryStopsNothing) {
  auto add = [this](VexoLoader::List<VexoLoader::Action>& list, std::string name) {
    VexoLoader::Append<VexoLoader::Action>(list, [this, name] { j.Add(name + " @" + std::to_string(engine::Time::FrameCount())); });
  };
  VexoLoader::Append<VexoLoader::Action>(VexoLoader::SystemsInitializeFuncListFirstPriority,
                                         [] { throw std::logic_error("first failed"); });
  add(VexoLoader::SystemsInitializeFuncListFirstPriority, "first");
  add(VexoLoader::SystemsInitializeFuncList, "normal");
  add(VexoLoader::SystemsInitializeFuncListLastPriority, "last");
  add(VexoLoader::SystemsInitializeFuncListInGameSystems, "in-game A");
  add(VexoLoader::SystemsInitializeFuncListInGameSystems, "in-game B");
  Boot();
  ASSERT_GE(StepUntil(State::LoadingExternalPackages), 0);
  ASSERT_EQ(j.lines.size(), 5u);
  int first = std::stoi(j.lines[0].substr(j.lines[0].find('@') + 1));
  EXPECT_EQ(j.lines, (std::vector<std::string>{"first @" + std::to_string(first), "normal @" + std::to_string(first + 1),
                                               "last @" + std::to_string(first + 2), "in-game A @" + std::to_string(first + 3),
                                               "in-game B @" + std::to_string(first + 3)}));
  EXPECT_EQ(LogCapture().Count(engine::LogType::Exception, "first failed"), 1u);
}

TEST_F(VexoLoaderTest, GameStartHookGetsAContinuationThatRunsOnce) {
  VexoLoader::GameStartActionAfterLoadCores = [this](std::function<void()> next) { continuation = std::move(next); };
  Boot();
  ASSERT_GE(StepUntil(State::LoadedCore), 0);
  Step(5);
  EXPECT_EQ(loader->CurrentState(), State::LoadedCore) << "waits for the game";
  EXPECT_FALSE(VexoLoader::GameReached()) << "what a run that ends now is told";
  EXPECT_EQ(VexoLoader::FurthestState(), State::LoadedCore);
  ASSERT_TRUE(continuation);
  continuation();
  continuation();  // further calls, in the same frame or later, do nothing
  Step(1);
  continuation();
  Step(2);
  EXPECT_EQ(loader->CurrentState(), State::LoadedGame);
  EXPECT_TRUE(VexoLoader::GameReached());
  EXPECT_EQ(VexoLoader::TimesEntered(State::LoadedGame), 1);
}

// Game time alone decides in a deterministic world: the splash stays 2.5 s from the loader's creation,
// however little of that is left when the game is up, and goes at once after a longer start.
struct SplashCase {
  double handOverAt;
  double goneFrom, goneTo;  // seconds from creation
};
class VexoLoaderSplashTimeTest : public VexoLoaderTest, public ::testing::WithParamInterface<SplashCase> {};

TEST_P(VexoLoaderSplashTimeTest, TheSplashStaysTwoAndAHalfSecondsOfGameTime) {
  const SplashCase c = GetParam();
  const SplashTimes t = SplashGoneWithHandOverAt(c.handOverAt);
  EXPECT_GE(t.fromCreation, c.goneFrom - 1e-6) << LoggedProblems();
  EXPECT_LE(t.fromCreation, c.goneTo);
}
INSTANTIATE_TEST_SUITE_P(HandOver, VexoLoaderSplashTimeTest,
                         ::testing::Values(SplashCase{1.0, 2.5, 2.55}, SplashCase{2.44, 2.5, 2.55},
                                           SplashCase{3.0, 3.0, 3.1}));

// A real-time world counts the wall clock too, and the shorter of the two: a run whose frames come
// faster than real time (or a clock that stands still) keeps the splash up for 2.5 s of wall time.
TEST_F(VexoLoaderTest, InARealTimeWorldTheShorterOfWallAndGameTimeCounts) {
  GetWorld().SetDeterministic(false);
  const auto base = std::chrono::steady_clock::now();
  VexoLoader::WallClock = [base] { return base; };  // no wall time passes
  const SplashTimes still = SplashGoneWithHandOverAt(1.0);
  EXPECT_GE(still.fromHandOver, 2.5 - 1e-6) << LoggedProblems();
  EXPECT_LE(still.fromHandOver, 2.6);
}

TEST_F(VexoLoaderTest, InARealTimeWorldAFastWallClockDoesNotShortenTheGameTime) {
  GetWorld().SetDeterministic(false);
  const auto base = std::chrono::steady_clock::now();
  VexoLoader::WallClock = [base] {
    return base + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                      std::chrono::duration<double>(10 * engine::Time::CurrentTime()));
  };
  const SplashTimes fast = SplashGoneWithHandOverAt(1.0);
  EXPECT_GE(fast.fromCreation, 2.5 - 1e-6) << LoggedProblems();
}

// The first transition hops through a worker. A loader destroyed before that worker runs (its world
// ended, or its scene went) is not touched by it: the worker runs after the loader's memory is freed,
// and the transition is dropped on the main thread (under AddressSanitizer a touch is a failure).
TEST_F(VexoLoaderTest, ALoaderDestroyedBeforeItsWorkerRunsIsNotTouched) {
  GetWorld().SetDeterministic(false);
  engine::ThreadPool& pool = engine::TaskScheduler::Current().Pool();
  std::mutex gate;
  gate.lock();  // every worker waits here until the loader is gone
  for (int i = 0; i < pool.WorkerCount(); ++i) pool.Post([&gate] { std::lock_guard hold(gate); });
  Boot();
  for (int i = 0; i < 50 && !loader->HasStarted(); ++i) Step();
  ASSERT_TRUE(loader->HasStarted());
  engine::Destroy(loader->GetGameObject());
  Step();
  ASSERT_TRUE(loader == nullptr);
  gate.unlock();
  pool.WaitIdle();
  Step(3);
  EXPECT_EQ(VexoLoader::TimesEntered(State::LoadingSaveLoad), 0);
  EXPECT_EQ(LoggedProblems(), "");
}

TEST_F(VexoLoaderTest, AfterTheLoaderGoesOnlyTheKeptListsRemain) {
  Boot();
  ASSERT_GE(StepUntil(State::LoadedGame), 0);
  Step(10);
  ASSERT_TRUE(loader == nullptr);
  EXPECT_FALSE(VexoLoader::SystemsInitializeFuncListFirstPriority.has_value());
  EXPECT_FALSE(VexoLoader::SystemsInitializeFuncList.has_value());
  EXPECT_FALSE(VexoLoader::SystemsInitializeFuncListLastPriority.has_value());
  EXPECT_FALSE(VexoLoader::UpdateStateLoaderFuncList.has_value());
  EXPECT_TRUE(VexoLoader::AfterAnalyticsInitializeFuncList.has_value());
  EXPECT_TRUE(VexoLoader::SystemsInitializeFuncListInGameSystems.has_value());
}

TEST_F(VexoLoaderTest, DebugConsoleSwitchedOnWithoutTemplateMakesNoneAndGoesOn) {
  Boot();
  ASSERT_GE(StepUntil(State::LoadingAdditionalSystems), 0);
  auto* root = VexoRootForSingletons::Instance();
  for (size_t i = 0; i < root->ChildCount(); ++i) EXPECT_EQ(root->GetChild(i).Name().find("Console"), std::string::npos);
}

// The build kind picks which switch of each console counts: here the debug console is on only in
// debug builds and the frame-rate console only in release builds.
class VexoLoaderConsoleTest : public VexoLoaderTest, public ::testing::WithParamInterface<bool> {
 protected:
  static bool UnderRoot(const std::string& name) {
    auto* root = VexoRootForSingletons::Instance();
    for (size_t i = 0; root != nullptr && i < root->ChildCount(); ++i)
      if (root->GetChild(i).Name().starts_with(name)) return true;
    return false;
  }
};

TEST_P(VexoLoaderConsoleTest, EachConsoleFollowsTheSwitchOfTheBuildKind) {
  const bool debugBuild = GetParam();
  engine::ApplicationSettings app;
  app.persistentDataPath = DataFolder();
  app.isDebugBuild = debugBuild;
  engine::Application::Configure(app);
  engine::Resources::Register("DebugConsole", std::make_shared<engine::PrefabAsset>(engine::Prefab{"DebugConsole", {}}));
  engine::Resources::Register("FpsConsole", std::make_shared<engine::PrefabAsset>(engine::Prefab{"FpsConsole", {}}));
  Boot();
  ASSERT_GE(StepUntil(State::LoadingAnalytics), 0);  // the settings are read; the consoles come later
  auto* settings = VexoSingleton<VexoGameSettings>::Instance();
  ASSERT_NE(settings, nullptr);
  ASSERT_TRUE(settings->vexoGameSettingsSo);
  auto so = std::make_shared<VexoGameSettingsSo>(*settings->vexoGameSettingsSo);
  so->debugConsolePrefab = "DebugConsole";
  so->debugConsoleInDebug = true;
  so->debugConsoleInRelease = false;
  so->fpsConsolePrefab = "FpsConsole";
  so->fpsConsoleInDebug = false;
  so->fpsConsoleInRelease = true;
  settings->vexoGameSettingsSo = so;
  ASSERT_GE(StepUntil(State::LoadingAdditionalSystems), 0) << LoggedProblems();
  EXPECT_EQ(UnderRoot("DebugConsole"), debugBuild);
  EXPECT_EQ(UnderRoot("FpsConsole"), !debugBuild);
}
INSTANTIATE_TEST_SUITE_P(DebugOrRelease, VexoLoaderConsoleTest, ::testing::Bool());

TEST_F(VexoLoaderTest, SaveSelfTestCountsLaunches) {
  platform::SaveFile::Save("Vexo_load_i", 4);
  Boot();
  ASSERT_GE(StepUntil(State::LoadingAnalytics), 0);
  EXPECT_EQ(platform::SaveFile::Load("Vexo_load_i", 0), 5);
}

TEST_F(VexoLoaderTest, TheLaunchCounterStopsAtTheLargestIntWithoutAnError) {
  platform::SaveFile::Save("Vexo_load_i", std::numeric_limits<int>::max());
  Boot();
  ASSERT_GE(StepUntil(State::LoadingAnalytics), 0);
  EXPECT_EQ(platform::SaveFile::Load("Vexo_load_i", 0), std::numeric_limits<int>::max());
  EXPECT_FALSE(LogCapture().Contains(engine::LogType::Error, "save load error"));
}

}  // namespace
}  // namespace vexo
