/*
 * Checks how requests to load or unload a scene are matched with the engine's scene events.
 * Requests for the same scene share one engine operation and call back in call order, and the
 * pending counts return to zero even when the operation or a callback fails. The main fixture
 * starts the service, journals its two events and opens Boot, so its tests begin with one open
 * scene and one journal line. The second fixture skips that setup because its test builds worlds
 * of its own.
 */
#include <gtest/gtest.h>

#include "sdk/boot/vexo_scene_manager.hpp"
#include "tests/support/engine_fixture.hpp"

namespace vexo {
namespace {

using engine::Scene;

class VexoSceneManagerTest : public engine::testing::EngineFixture {
 protected:
  void SetUp() override {
    // List order matters: LoadSceneNow(0) below opens the first entry, Boot.
    Scenes().SetBuildList({{"Boot", "Assets/Scenes/Boot.scene", {}},
                           {"Level01", "Assets/Scenes/Level01.scene", {}},
                           {"Splash", "Assets/Vexo/Splash.scene", {}}});
    VexoSceneManager::Init();
    // Subscribed before Boot is loaded, so that its event is journalled too.
    VexoSceneManager::SceneLoadCompleted().Subscribe([this](std::string name, engine::LoadSceneMode mode) {
      j.Add("loaded " + name + (mode == engine::LoadSceneMode::Single ? " single" : " additive"));
    });
    VexoSceneManager::SceneUnloadCompleted().Subscribe([this](std::string name) { j.Add("unloaded " + name); });
    // Finishes inside the call; the first test reads the event without taking a step.
    Scenes().LoadSceneNow(0);
  }
  engine::testing::Journal j;
};

TEST_F(VexoSceneManagerTest, FirstSceneRaisesSingleLoadAndCompletesNoRequest) {
  EXPECT_EQ(j.lines, std::vector<std::string>{"loaded Boot single"});
  // Nobody asked the service for Boot, so its load event must pass without a request to complete.
  EXPECT_EQ(VexoSceneManager::PendingLoadCount(), 0u);
}

TEST_F(VexoSceneManagerTest, TwoRequestsShareOneLoadAndRunInCallOrder) {
  std::vector<std::pair<int, int>> calls;
  VexoSceneManager::LoadAdditively("Level01", [&](Scene s) { calls.push_back({1, s.Handle()}); }, false);
  VexoSceneManager::LoadAdditively("Level01", [&](Scene s) { calls.push_back({2, s.Handle()}); }, false);
  // Both requests are made before this step, so the second finds the first still pending.
  Step();
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[0].first, 1);
  EXPECT_EQ(calls[1].first, 2);
  // Equal handles mean both callbacks received the same scene, not two copies with one name.
  EXPECT_EQ(calls[0].second, calls[1].second);
  // Boot plus one Level01 makes 2; a load for each request would have made 3.
  EXPECT_EQ(Scenes().SceneCount(), 2) << "one engine load";
  EXPECT_EQ(VexoSceneManager::PendingLoadCount(), 0u);
}

TEST_F(VexoSceneManagerTest, NotLoadIfLoadedCallsBackAtOnceOtherwiseLoadsACopy) {
  // Drops the line for Boot's own load, so that an empty journal means no new load.
  j.Clear();
  bool called = false;
  // With true as the last argument, an open scene is handed to the callback before the call
  // returns, and no event is raised.
  VexoSceneManager::LoadAdditively("Boot", [&](Scene s) { called = s.Name() == "Boot"; }, true);
  EXPECT_TRUE(called);
  EXPECT_TRUE(j.lines.empty());
  VexoSceneManager::LoadAdditively("Boot", {}, false);  // an empty callback is accepted
  Step();
  // Two scenes named Boot are now open: false asks for another copy even though one is there.
  EXPECT_EQ(Scenes().SceneCount(), 2);
  EXPECT_EQ(j.lines, std::vector<std::string>{"loaded Boot additive"});
}

TEST_F(VexoSceneManagerTest, RequestByPathMatchesWholePathIgnoringCase) {
  // A key matches when it equals the path with the .scene ending left off, and the leading Assets/
  // may be left off too. So Scenes/Level01 fits Assets/Scenes/Level01.scene, while Level01 alone
  // leaves Scenes/ unaccounted for and fails.
  struct Case {
    const char* key;
    const char* path;
    bool matches;
  } cases[] = {
      {"Assets/Scenes/Level01", "Assets/Scenes/Level01.scene", true},
      {"Scenes/Level01", "Assets/Scenes/Level01.scene", true},
      {"assets/scenes/LEVEL01", "Assets/Scenes/Level01.scene", true},
      {"Level", "Assets/Scenes/Level01.scene", false},   // merely inside the path
      {"Scenes", "Assets/Scenes/Scenes.scene", false},   // deleting occurrences would have matched
      {"Level01", "Assets/Scenes/Level01.scene", false}, // a bare name is matched by name, not path
      {"", "Assets/Scenes/Level01.scene", false},
  };
  for (auto& c : cases) EXPECT_EQ(VexoSceneManager::KeyMatchesPath(c.key, c.path), c.matches) << c.key;

  Scene got;
  VexoSceneManager::LoadAdditively("scenes/level01", [&](Scene s) { got = s; }, false);
  Step();
  // The request was made by path in lower case, yet the scene carries its name from the build
  // list.
  EXPECT_EQ(got.Name(), "Level01");
  EXPECT_FALSE(VexoSceneManager::GetSceneIfOpen("level01").IsValid()) << "lookup by name is case-sensitive";
  EXPECT_TRUE(VexoSceneManager::GetSceneIfOpen("Level01").IsValid());
}

TEST_F(VexoSceneManagerTest, FailingCallbackDoesNotKeepTheRequestOrStopTheOthers) {
  int after = 0;
  // The throwing callback is registered first, so the second one runs only if the failure is
  // contained.
  VexoSceneManager::LoadAdditively("Level01", [](Scene) { throw std::runtime_error("callback failed"); }, false);
  VexoSceneManager::LoadAdditively("Level01", [&](Scene) { ++after; }, false);
  Step();
  EXPECT_EQ(after, 1);
  EXPECT_EQ(VexoSceneManager::PendingLoadCount(), 0u);
  EXPECT_TRUE(LogCapture().Contains(engine::LogType::Exception, "callback failed"));
}

TEST_F(VexoSceneManagerTest, UnloadOfClosedSceneCallsBackAtOnceWithoutEvent) {
  j.Clear();
  int called = 0;
  VexoSceneManager::Unload("Level01", [&] { ++called; });
  // Checked before the step: with nothing to unload, the callback runs inside the call.
  EXPECT_EQ(called, 1);
  Step();
  EXPECT_TRUE(j.lines.empty());
}

TEST_F(VexoSceneManagerTest, TwoUnloadsShareOneEngineUnload) {
  // Boot stays open beside Level01, so the engine has no last-scene reason to refuse the unload.
  VexoSceneManager::LoadAdditively("Level01", {}, false);
  Step();
  j.Clear();
  std::vector<int> calls;
  VexoSceneManager::Unload("Level01", [&] { calls.push_back(1); });
  VexoSceneManager::Unload("Level01", [&] { calls.push_back(2); });
  Step();
  EXPECT_EQ(calls, (std::vector<int>{1, 2}));
  // One event for two requests shows that the second joined the unload already under way.
  EXPECT_EQ(j.lines, std::vector<std::string>{"unloaded Level01"});
  EXPECT_EQ(VexoSceneManager::PendingUnloadCount(), 0u);
}

TEST_F(VexoSceneManagerTest, AnUnloadTheEngineRefusesLeavesNoRequestSoALaterOneCallsBack) {
  VexoSceneManager::Unload("Boot", {});  // the last open scene: the engine refuses
  EXPECT_TRUE(LogCapture().Contains(engine::LogType::Error, "last loaded scene 'Boot'"));
  EXPECT_EQ(VexoSceneManager::PendingUnloadCount(), 0u);

  // With a second scene open, Boot is no longer the last one and can be unloaded.
  VexoSceneManager::LoadAdditively("Level01", {}, false);
  Step();
  j.Clear();
  int called = 0;
  VexoSceneManager::Unload("Boot", [&] { ++called; });
  Step();
  // Had the refused request stayed pending, this one would have joined it and waited for an unload
  // that was never started.
  EXPECT_EQ(called, 1);
  EXPECT_EQ(j.lines, std::vector<std::string>{"unloaded Boot"});
}

TEST_F(VexoSceneManagerTest, SceneMissingFromBuildLeavesNoStuckRequest) {
  bool called = false;
  VexoSceneManager::LoadAdditively("Nowhere", [&](Scene) { called = true; }, false);
  Step(2);
  // A failed load drops the request without calling back, so a caller learns of it from the log
  // alone.
  EXPECT_FALSE(called);
  EXPECT_EQ(VexoSceneManager::PendingLoadCount(), 0u);
  EXPECT_TRUE(LogCapture().Contains(engine::LogType::Error, "'Nowhere' couldn't be loaded"));
}

// A world ends and the next is made at its address, with no run reset between: the service follows the
// new world's scene events, so its requests complete there.
class VexoSceneManagerWorldsTest : public engine::testing::EngineFixture {};

TEST_F(VexoSceneManagerWorldsTest, AWorldMadeWhereTheLastWasFreedIsFollowedAfresh) {
  // Declared outside the loop so that it outlives both worlds; each pass destroys its world at the
  // end and the next is built in the same memory.
  engine::testing::WorldInStorage::Storage storage;
  const std::vector<engine::SceneEntry> build{{"Boot", "Assets/Scenes/Boot.scene", {}},
                                              {"Level01", "Assets/Scenes/Level01.scene", {}}};
  const engine::World* first = nullptr;
  for (int world = 0; world < 2; ++world) {
    engine::testing::WorldInStorage w(&storage);
    if (first == nullptr) first = &w.Get();
    // Guards the premise: at another address, the second world could be told apart by its pointer
    // and the test would prove nothing.
    ASSERT_EQ(&w.Get(), first) << "the same storage";
    auto& scenes = engine::SceneManager::Get();
    scenes.SetBuildList(build);
    scenes.LoadSceneNow(0);
    int loaded = 0;
    // Adds 1 for each call that brings the right scene, so a missed callback and a doubled one
    // both fail the check below.
    VexoSceneManager::LoadAdditively("Level01", [&](Scene s) { loaded += s.Name() == "Level01"; }, false);
    w.Step(0.02f, 2);
    EXPECT_EQ(loaded, 1) << "world " << world;
    EXPECT_EQ(VexoSceneManager::PendingLoadCount(), 0u) << "world " << world;
  }
}

}  // namespace
}  // namespace vexo
