/*
 * Drives GameLoader against a build list made in code and checks saved progress, the order of
 * scene events and what a refused, repeated or failing request leaves behind. A test writes the
 * save first and creates the loader second, because the level is read at creation. It then
 * requests a load and steps the world, since a load finishes over later frames. The first fixture
 * records scene events in a shared journal, which tests clear before the part they measure. The
 * second boots the SDK's own loader and steps until that reports the game as loaded.
 */
#include "game/flow/game_loader.hpp"

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/resources.hpp"
#include "engine/core/run_state.hpp"
#include "engine/render/camera.hpp"
#include "game/core/pool_manager.hpp"
#include "game/flow/placeholder_scenes.hpp"
#include "platform/savefile/save_file.hpp"
#include "sdk/boot/vexo_game_core.hpp"
#include "sdk/boot/vexo_game_settings.hpp"
#include "sdk/boot/vexo_loader.hpp"
#include "sdk/boot/vexo_scene_manager.hpp"
#include "sdk/boot/vexo_splash_screen.hpp"
#include "tests/support/engine_fixture.hpp"

namespace game::testing {
namespace {

using engine::testing::Journal;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

constexpr const char* kLevelKey = GameLoader::CurrentUserGameLevelSaveKey;
constexpr const char* kAttemptKey = GameLoader::CurrentUserGameLevelAttemptSaveKey;

// A build of a boot scene, the between-levels scene and three level scenes, with the settings asset
// registered in code. Scene events and level builds go to the journal, each level build with whether
// the pool still held anything then.
class GameLoaderTest : public engine::testing::EngineFixture {
 protected:
  // The asset is registered before the settings singleton exists, because the singleton looks it
  // up during the first step. Positions in the build list matter: Boot is 0, the between-levels
  // scene 1, and Level01 to Level03 are 2 to 4, the numbers OpenLevel takes. Tests later edit
  // gameScenes through this same shared object, so the loader sees the change without a new
  // registration.
  void SetUp() override {
    settings = std::make_shared<vexo::VexoGameSettingsSo>();
    settings->gameScenes = {"Level01", "Level02", "Level03"};
    engine::Resources::Register(vexo::VexoGameSettingsSo::ResourceName, settings);
    std::vector<engine::SceneEntry> build{{"Boot", "Assets/Scenes/Boot.scene", [](engine::Scene) {}},
                                          {GameLoader::LoadingBetweenLevelsScene, "Assets/Scenes/TZGameLoaderScene.scene",
                                           &BuildLoaderScene}};
    for (const char* level : {"Level01", "Level02", "Level03"})
      build.push_back({level, std::string("Assets/Scenes/") + level + ".scene", [this, level](engine::Scene scene) {
                         BuildEmptyLevelScene(scene);
                         // The pool is probed at the moment the level is built, so "no pool"
                         // proves it was cleared before the build and not merely by the end of the
                         // load.
                         j.Add(std::string("build ") + level + (PoolManager::HasPool("Strawberry") ? " pool" : " no pool"));
                       }});
    Scenes().SetBuildList(std::move(build));
    Scenes().sceneLoaded.Subscribe([this](engine::Scene s, engine::LoadSceneMode) { j.Add("loaded " + s.Name()); });
    Scenes().sceneUnloaded.Subscribe([this](engine::Scene s) { j.Add("unloaded " + s.Name()); });
    Scenes().activeSceneChanged.Subscribe([this](engine::Scene, engine::Scene s) { j.Add("active " + s.Name()); });
    // The subscriptions are already in place here, so Boot's own events land in the journal too.
    // Tests that compare the whole journal have to clear it first.
    Scenes().LoadSceneNow(0);
    vexo::VexoGameSettings::InstantiateSingleton(true);
    Step();  // the settings singleton reads its asset
    // A fatal failure in SetUp keeps the test body from running, so no test goes on without its
    // settings asset.
    ASSERT_TRUE(vexo::VexoGameSettings::Instance()->vexoGameSettingsSo);
  }

  GameLoader& MakeLoader() {
    // Whatever a test wants the loader to find in the save must be written before this call.
    GameLoader::InstantiateSingleton(true);
    return *GameLoader::StoredInstance();
  }
  // Additive mode keeps Boot and the levels opened earlier; a single-mode load would close them.
  void OpenLevel(int buildIndex) { Scenes().LoadSceneNow(buildIndex, engine::LoadSceneMode::Additive); }
  // Something in the pool, so that clearing it shows.
  void FillPool() {
    // Takes one object out and returns it at once, which leaves an entry under the prefab's name
    // for HasPool to find.
    PoolManager::SetPool(PoolManager::GetPool(strawberry, {0, 0, 0}));
    ASSERT_TRUE(PoolManager::HasPool("Strawberry"));
  }
  std::vector<std::string> OpenScenes() {
    std::vector<std::string> names;
    for (int i = 0; i < Scenes().SceneCount(); ++i) names.push_back(Scenes().GetSceneAt(i).Name());
    return names;
  }
  std::string Active() { return Scenes().GetActiveScene().Name(); }

  // The name has to match the text given to HasPool in the level builder and in FillPool; if they
  // differ, every build would report "no pool" and the clearing would go untested.
  engine::Prefab strawberry{"Strawberry", [](engine::GameObject&) {}};
  std::shared_ptr<vexo::VexoGameSettingsSo> settings;
  Journal j;
};

// [SECTION] level number

struct SavedLevel {
  const char* name;
  bool saved;      // was anything saved before the run
  int value;       // the saved value
  int expected;    // level after creation
  bool savedAfter; // is the level key present after creation
};

// GoogleTest finds this overload through argument-dependent lookup, so a failure prints the case's
// name instead of the bytes of the struct.
void PrintTo(const SavedLevel& c, std::ostream* os) { *os << c.name; }

class GameLoaderLevelAtCreation : public GameLoaderTest, public ::testing::WithParamInterface<SavedLevel> {};

// A saved 0 or -5 becomes 1 and the corrected value is written back, while a first run also starts
// at 1 but leaves the key absent. The loader must therefore tell a missing key from a bad value.
TEST_P(GameLoaderLevelAtCreation, ReadsTheSavedLevelAndReplacesZeroOrLessByOne) {
  const SavedLevel c = GetParam();
  if (c.saved) platform::SaveFile::Save(kLevelKey, c.value);
  GameLoader& loader = MakeLoader();
  EXPECT_EQ(loader.CurrentUserGameLevel(), c.expected);
  EXPECT_EQ(platform::SaveFile::KeyExists(kLevelKey), c.savedAfter);
  if (c.savedAfter) {
    // The fallback of -100 matches no expected level, so a value that cannot be read fails here
    // instead of passing by chance.
    EXPECT_EQ(platform::SaveFile::Load(kLevelKey, -100), c.expected);
  }
  EXPECT_EQ(loader.CurrentUserGameLevelAttempt(), 0);
  EXPECT_FALSE(platform::SaveFile::KeyExists(kAttemptKey)) << "the attempt is only written on a level change";
}

INSTANTIATE_TEST_SUITE_P(Cases, GameLoaderLevelAtCreation,
                         ::testing::Values(SavedLevel{"FirstRun", false, 0, 1, false}, SavedLevel{"Saved7", true, 7, 7, true},
                                           SavedLevel{"Saved1", true, 1, 1, true}, SavedLevel{"Zero", true, 0, 1, true},
                                           SavedLevel{"Negative", true, -5, 1, true}),
                         [](const ::testing::TestParamInfo<SavedLevel>& p) { return std::string(p.param.name); });

// The expected scene is (level - 1) modulo 3, wrapped to stay non-negative. Level 4 gives 3 mod 3
// = 0, so Level01; level 0 gives -1, which wraps to 2, so Level03; level -1 gives -2, which wraps
// to 1, so Level02. The smallest int is included because subtracting 1 from it overflows an int:
// the exact result, -2147483649, is a multiple of 3 and so stands for Level01.
TEST_F(GameLoaderTest, LevelScenesCycleThroughTheSettingsList) {
  const std::vector<std::pair<int, std::string>> cases{{1, "Level01"}, {2, "Level02"}, {3, "Level03"}, {4, "Level01"},
                                                       {5, "Level02"}, {7, "Level01"}, {0, "Level03"}, {-1, "Level02"},
                                                       {std::numeric_limits<int>::min(), "Level01"},
                                                       {std::numeric_limits<int>::max(), "Level01"}};
  for (const auto& [level, scene] : cases) EXPECT_EQ(GameLoader::GetSceneForLevelId(level), scene) << "level " << level;
}

TEST_F(GameLoaderTest, NoLevelSceneToChooseIsAClearError) {
  // An empty list has no valid index, and a modulo by its size would divide by zero, so the lookup
  // has to stop before the arithmetic.
  settings->gameScenes.clear();
  try {
    GameLoader::GetSceneForLevelId(1);
    FAIL() << "no error";
  } catch (const LevelSceneError& e) {
    EXPECT_THAT(e.what(), HasSubstr("VexoGameSettings"));
    EXPECT_THAT(e.what(), HasSubstr("gameScenes"));
  }
  // The second way to have no list is to have no asset at all; it must raise the same error type
  // and not dereference null.
  vexo::VexoGameSettings::Instance()->vexoGameSettingsSo = nullptr;
  EXPECT_THROW(GameLoader::GetSceneForLevelId(1), LevelSceneError);
}

// [SECTION] the load sequence

TEST_F(GameLoaderTest, LoadGoesThroughTheBetweenLevelsSceneAndUnloadsOnlyTheFirstOpenLevel) {
  OpenLevel(3);  // Level02
  OpenLevel(4);  // Level03
  // Level 4 wraps round to Level01, a scene that is not open yet, so the new level can be told
  // from the two already open.
  platform::SaveFile::Save(kLevelKey, 4);
  GameLoader& loader = MakeLoader();
  FillPool();
  j.Clear();
  int continued = 0;
  loader.Load([&] {
    ++continued;
    j.Add("continuation");
  });
  // The loader counts as busy from the call itself, before a frame has passed; queueing of further
  // requests depends on that.
  EXPECT_TRUE(loader.IsLoading());
  Step(20);
  // The order is the contract. The between-levels scene becomes active before the old level goes,
  // the pool is empty before the new level builds, and the continuation runs last, when only the
  // new level is left of the load.
  EXPECT_THAT(j.lines, ElementsAre("loaded TZGameLoaderScene", "active TZGameLoaderScene", "unloaded Level02",
                                   "build Level01 no pool", "loaded Level01", "active Level01", "unloaded TZGameLoaderScene",
                                   "continuation"));
  EXPECT_EQ(continued, 1);
  EXPECT_FALSE(loader.IsLoading());
  // Level03 survives because one load unloads a single level, the first open one. Level01 comes
  // last since scenes are listed in the order they were opened.
  EXPECT_THAT(OpenScenes(), ElementsAre("Boot", "Level03", "Level01"));
  EXPECT_EQ(Active(), "Level01");
  EXPECT_EQ(LoggedProblems(), "");
}

TEST_F(GameLoaderTest, WithNoLevelOpenTheLevelLoadsRightAfterTheBetweenLevelsScene) {
  GameLoader& loader = MakeLoader();
  j.Clear();
  int continued = 0;
  loader.Load([&] { ++continued; });
  Step(20);
  // The sequence is the same as with a level open except that no "unloaded" line stands between
  // the two loads.
  EXPECT_THAT(j.lines, ElementsAre("loaded TZGameLoaderScene", "active TZGameLoaderScene", "build Level01 no pool",
                                   "loaded Level01", "active Level01", "unloaded TZGameLoaderScene"));
  EXPECT_EQ(continued, 1);
  engine::Scene level = Scenes().GetActiveScene();
  ASSERT_EQ(level.RootCount(), 1u);
  EXPECT_EQ(level.GetRootGameObjects()[0]->Name(), "Level");
}

TEST_F(GameLoaderTest, BetweenLevelsSceneHoldsItsCamera) {
  // A null continuation is a valid argument and means that nothing runs at the end.
  MakeLoader().Load(nullptr);
  Step();  // the between-levels scene is loaded, the level not yet
  engine::Scene between = vexo::VexoSceneManager::GetSceneIfOpen(GameLoader::LoadingBetweenLevelsScene);
  ASSERT_TRUE(between.IsValid());
  EXPECT_EQ(Active(), GameLoader::LoadingBetweenLevelsScene);
  ASSERT_EQ(between.RootCount(), 1u);
  EXPECT_NE(between.GetRootGameObjects()[0]->GetComponent<engine::Camera>(), nullptr);
}

// A refused request is reported in the log and not thrown to the caller. It must be refused before
// the first scene change, or the player would lose the open level with nothing to replace it.
TEST_F(GameLoaderTest, ARefusedLoadChangesNothingAndDoesNotContinue) {
  OpenLevel(3);  // Level02
  struct Case {
    const char* name;
    std::vector<std::string> gameScenes;
    int level;
    const char* says;
  };
  // In the second case level 2 picks index (2 - 1) mod 2 = 1, which is "Missing": the settings
  // list it, but the build has no such scene.
  const std::vector<Case> cases{{"empty list", {}, 1, "gameScenes"}, {"not in the build", {"Level01", "Missing"}, 2, "\"Missing\""}};
  GameLoader& loader = MakeLoader();
  for (const Case& c : cases) {
    settings->gameScenes = c.gameScenes;
    // Log and journal are emptied for each case, so the counts of exactly one error below belong
    // to this case alone.
    LogCapture().Clear();
    j.Clear();
    int continued = 0;
    loader.LoadingLevel(c.level, [&] { ++continued; });
    Step(20);
    EXPECT_EQ(continued, 0) << c.name;
    EXPECT_TRUE(j.lines.empty()) << c.name;
    EXPECT_THAT(OpenScenes(), ElementsAre("Boot", "Level02")) << c.name;
    EXPECT_FALSE(loader.IsLoading()) << c.name;
    EXPECT_EQ(LogCapture().Count(engine::LogType::Error, "[TZGameLoader]"), 1u) << c.name;
    EXPECT_EQ(LogCapture().Count(engine::LogType::Error, c.says), 1u) << c.name << ": " << LoggedProblems();
  }
}

// [SECTION] next level and restart

TEST_F(GameLoaderTest, NextLevelSavesBeforeLoadingAndReplacesTheLevel) {
  platform::SaveFile::Save(kAttemptKey, 9);  // never read
  GameLoader& loader = MakeLoader();
  loader.Load(nullptr);
  Step(20);
  ASSERT_EQ(Active(), "Level01");
  FillPool();
  j.Clear();
  loader.LoadNexLevel();
  // These checks run before a single step, so the save cannot depend on the load finishing; a run
  // that ends halfway through still resumes at level 2.
  EXPECT_EQ(platform::SaveFile::Load(kLevelKey, 0), 2) << "saved before the load starts";
  // The attempt goes from the loader's own 0 to 1. Had the saved 9 been read, it would be 10 here.
  EXPECT_EQ(platform::SaveFile::Load(kAttemptKey, 0), 1);
  EXPECT_EQ(loader.CurrentUserGameLevel(), 2);
  EXPECT_EQ(loader.CurrentUserGameLevelAttempt(), 1);
  Step(20);
  EXPECT_THAT(j.lines, ElementsAre("loaded TZGameLoaderScene", "active TZGameLoaderScene", "unloaded Level01",
                                   "build Level02 no pool", "loaded Level02", "active Level02", "unloaded TZGameLoaderScene"));
  EXPECT_THAT(OpenScenes(), ElementsAre("Boot", "Level02"));
}

TEST_F(GameLoaderTest, RestartCountsTheAttemptAndLoadsTheSameLevelAfresh) {
  platform::SaveFile::Save(kLevelKey, 3);
  GameLoader& loader = MakeLoader();
  loader.Load(nullptr);
  Step(20);
  // The handle is kept because the name cannot tell two copies of Level03 apart; comparing handles
  // can.
  const engine::Scene first = Scenes().GetActiveScene();
  ASSERT_EQ(first.Name(), "Level03");
  loader.RestartCurrentLevel();
  // The second restart arrives while the first is still loading and is queued, yet its attempt is
  // counted at once. That is why the save reads 2 before any frame, and why 40 frames are allowed
  // below instead of 20.
  loader.RestartCurrentLevel();
  EXPECT_EQ(platform::SaveFile::Load(kAttemptKey, 0), 2);
  EXPECT_EQ(platform::SaveFile::Load(kLevelKey, 0), 3);
  Step(40);
  EXPECT_THAT(OpenScenes(), ElementsAre("Boot", "Level03"));
  EXPECT_NE(Scenes().GetActiveScene(), first) << "a new copy of the level";
  EXPECT_EQ(loader.CurrentUserGameLevel(), 3);
}

TEST_F(GameLoaderTest, RequestsDuringALoadRunOneAfterAnotherSoOneLevelStaysOpen) {
  GameLoader& loader = MakeLoader();
  std::vector<std::string> order;
  // The level of a request is fixed when it is made: this load still opens Level01, although the
  // counter already reads 3 by the time its frames run.
  loader.Load([&] { order.push_back("start " + Active()); });
  loader.LoadNexLevel();  // a double tap on the level-complete button
  loader.LoadNexLevel();
  EXPECT_EQ(loader.QueuedLoadCount(), 2u);
  EXPECT_EQ(platform::SaveFile::Load(kLevelKey, 0), 3);
  Step(60);
  // The continuation runs while its own level is still active, before the next queued load
  // replaces it. It runs once, as the later requests do not inherit it.
  EXPECT_EQ(order, std::vector<std::string>{"start Level01"});
  EXPECT_THAT(OpenScenes(), ElementsAre("Boot", "Level03"));
  EXPECT_EQ(Active(), "Level03");
  EXPECT_FALSE(loader.IsLoading());
  EXPECT_EQ(loader.QueuedLoadCount(), 0u);
}

TEST_F(GameLoaderTest, TheCounterStopsAtTheLargestLevel) {
  platform::SaveFile::Save(kLevelKey, std::numeric_limits<int>::max());
  GameLoader& loader = MakeLoader();
  // Adding 1 to the largest int would overflow, so the counter stays where it is. The load still
  // goes ahead, and 2147483646 mod 3 = 0 gives Level01.
  loader.LoadNexLevel();
  EXPECT_EQ(loader.CurrentUserGameLevel(), std::numeric_limits<int>::max());
  Step(20);
  EXPECT_EQ(Active(), "Level01");
}

TEST_F(GameLoaderTest, ContinuationThatThrowsDoesNotBlockLaterLoads) {
  GameLoader& loader = MakeLoader();
  loader.Load([] { throw std::runtime_error("continuation failed"); });
  Step(20);
  EXPECT_EQ(LogCapture().Count(engine::LogType::Exception, "continuation failed"), 1u);
  // The exception ends up in the log, and the loader must leave its busy state all the same, or
  // the next request would wait in the queue for ever.
  EXPECT_FALSE(loader.IsLoading());
  loader.LoadNexLevel();
  Step(20);
  EXPECT_EQ(Active(), "Level02");
}

// [SECTION] start-up

// The real start-up: the SDK core, the loader in the boot scene and the splash scene, with the
// game loader registered like any subsystem.
class GameLoaderStartUpTest : public engine::testing::EngineFixture {
 protected:
  // Both subsystems are registered before BeforeSceneLoad, and the boot scene is loaded last
  // because building it creates the VexoLoader that drives the rest. The builder also stores that
  // loader, which the stepping below needs.
  void Boot() {
    auto settings = std::make_shared<vexo::VexoGameSettingsSo>();
    settings->gameScenes = {"Level01", "Level02", "Level03"};
    engine::Resources::Register(vexo::VexoGameSettingsSo::ResourceName, settings);
    std::vector<engine::SceneEntry> build{
        {"Boot", "Assets/Scenes/Boot.scene",
         [this](engine::Scene) {
           auto& cam = engine::GameObject::Create("Camera").AddComponent<engine::Camera>();
           auto& l = engine::GameObject::Create("Loader").AddComponent<vexo::VexoLoader>();
           l.coreCamera = &cam;
           loader = &l;
         }},
        {vexo::VexoGameSettingsSo::SplashScreenSceneName, "Assets/Vexo/Splash.scene",
         [](engine::Scene) { engine::GameObject::Create("Splash").AddComponent<vexo::VexoSplashScreen>(); }},
        {GameLoader::LoadingBetweenLevelsScene, "Assets/Scenes/TZGameLoaderScene.scene", &BuildLoaderScene}};
    for (const char* level : {"Level01", "Level02", "Level03"})
      build.push_back({level, std::string("Assets/Scenes/") + level + ".scene", &BuildEmptyLevelScene});
    engine::SceneManager::Get().SetBuildList(std::move(build));
    GameLoader::SubsystemRegistration();
    vexo::VexoGameCore::SubsystemRegistration();
    vexo::VexoGameCore::BeforeSceneLoad();
    engine::SceneManager::Get().LoadSceneNow(0);
  }
  // Returns false both when the loader object is gone and when the frames run out, so callers
  // print the logged problems to tell the two apart.
  bool StepUntilLoadedGame(int frames = 600) {
    for (int i = 0; i < frames; ++i) {
      if (!loader) return false;
      // The comparison is "at least", so a loader that has moved past LoadedGame within one step
      // still counts.
      if (loader->CurrentState() >= vexo::VexoLoader::VexoLoaderState::LoadedGame) return true;
      engine::World::Current().Step(dt);  // the fixture's world, or the test's own
    }
    return false;
  }
  engine::Ref<vexo::VexoLoader> loader;
};

TEST_F(GameLoaderStartUpTest, TheLoaderHandsOverToTheGameWhichOpensTheSavedLevel) {
  platform::SaveFile::Save(kLevelKey, 2);
  Boot();
  ASSERT_TRUE(StepUntilLoadedGame()) << LoggedProblems();
  GameLoader* gameLoader = GameLoader::StoredInstance();
  ASSERT_NE(gameLoader, nullptr);
  ASSERT_NE(gameLoader->GetTransform().Parent(), nullptr);
  EXPECT_EQ(gameLoader->GetTransform().Parent()->GetGameObject().Name(), "[Vexo] Singletons");
  EXPECT_EQ(Scenes().GetActiveScene().Name(), "Level02");
  // Reaching LoadedGame means the whole level load is over, including the unloading of the
  // between-levels scene.
  EXPECT_FALSE(vexo::VexoSceneManager::GetSceneIfOpen(GameLoader::LoadingBetweenLevelsScene).IsValid());
  StepSeconds(3);  // the splash goes 2.5 s after the loader was made
  std::vector<std::string> open;
  for (int i = 0; i < Scenes().SceneCount(); ++i) open.push_back(Scenes().GetSceneAt(i).Name());
  EXPECT_THAT(open, ElementsAre("Boot", "Level02"));
  EXPECT_EQ(LoggedProblems(), "");
}

// A relaunch in the same process: the first run's world ends, the run's state is forgotten, and the
// next world is made at the same address. The SDK's scene service, its loader and the game loader
// follow the new world, so the second run reaches the saved level as the first did.
TEST_F(GameLoaderStartUpTest, ARelaunchWhereTheLastWorldWasReachesTheGameAgain) {
  platform::SaveFile::Save(kLevelKey, 2);
  // The storage lives outside the loop, which is what puts both worlds at one address. A service
  // that recognised its world by pointer alone would take the second for the first.
  engine::testing::WorldInStorage::Storage storage;
  for (int run = 0; run < 2; ++run) {
    {
      engine::testing::WorldInStorage world(&storage);
      Boot();
      ASSERT_TRUE(StepUntilLoadedGame()) << "run " << run << "\n" << LoggedProblems();
      EXPECT_EQ(engine::SceneManager::Get().GetActiveScene().Name(), "Level02") << "run " << run;
      int loaded = 0;
      // Calls the scene service directly, since a service still tied to the ended world would
      // never run this callback.
      vexo::VexoSceneManager::LoadAdditively("Level03", [&](engine::Scene) { ++loaded; }, false);
      world.Step(dt, 2);
      EXPECT_EQ(loaded, 1) << "run " << run;
    }
    // The reset comes after the inner block has destroyed the world. The save is written once
    // before the loop and has to outlive the reset, as the second run expects Level02 again.
    engine::ResetRunState();
  }
  EXPECT_EQ(LoggedProblems(), "");
}

}  // namespace
}  // namespace game::testing
