/*
 * Drives scene loads and unloads through the engine's scene manager and checks which events are
 * raised, in which order and frame. The fixture fills the build list and subscribes a journal to
 * three scene events, so a test starts work, calls Step to pass a frame and compares the journal's
 * lines. LoadSceneNow finishes inside the call; the Async calls hand back an operation that a
 * later Step completes. The last two tests use no scene and check Event alone.
 */
#include <gtest/gtest.h>

#include "engine/scene/scene_manager.hpp"
#include "tests/support/engine_fixture.hpp"

namespace engine::testing {
namespace {

using ::testing::ElementsAre;

class Tagger : public Component {
 public:
  std::function<void()> onCreate;

 protected:
  void OnCreate() override {
    if (onCreate) onCreate();
  }
};

class SceneManagerTest : public EngineFixture {
 protected:
  void SetUp() override {
    Scenes().SetBuildList({
        {"Boot", "Assets/Scenes/Boot.scene", [](Scene) { GameObject::Create("BootObject"); }},
        {"Level01", "Assets/Scenes/Level01.scene",
         [this](Scene) {
           auto& t = GameObject::Create("Spawner").AddComponent<Tagger>();
           // AddComponent has already returned when this is assigned, so hookCreated gets a value
           // only if OnCreate runs later than that. Called from inside AddComponent, OnCreate
           // would find onCreate empty and skip it.
           t.onCreate = [this] { hookCreated = &GameObject::Create("MadeByHook"); };
           built.push_back(Time::FrameCount());
         }},
        {"Splash", "Assets/Scenes/Splash.scene", {}},
    });
    auto& s = Scenes();
    s.sceneLoaded.Subscribe([this](Scene sc, LoadSceneMode m) {
      j.Add("loaded " + sc.Name() + (m == LoadSceneMode::Single ? " single" : " additive"));
    });
    s.sceneUnloaded.Subscribe([this](Scene sc) { j.Add("unloaded " + sc.Name()); });
    // A scene that was never there, or is already gone, gives an empty name here, hence lines such
    // as "active ->Boot" with nothing before the arrow.
    s.activeSceneChanged.Subscribe([this](Scene a, Scene b) { j.Add("active " + a.Name() + "->" + b.Name()); });
  }
  Journal j;
  std::vector<int> built;
  GameObject* hookCreated = nullptr;
};

TEST_F(SceneManagerTest, FirstSceneLoadsSingleAndBecomesActive) {
  Scene boot = Scenes().LoadSceneNow(0);
  EXPECT_THAT(j.lines, ElementsAre("active ->Boot", "loaded Boot single"));
  EXPECT_EQ(Scenes().GetActiveScene(), boot);
  EXPECT_EQ(boot.RootCount(), 1u);
}

TEST_F(SceneManagerTest, AdditiveLoadCompletesInSceneOperationsOfNextFrame) {
  Scenes().LoadSceneNow(0);
  j.Clear();
  auto op = Scenes().LoadSceneAsync("Level01", LoadSceneMode::Additive);
  ASSERT_NE(op, nullptr);
  EXPECT_FALSE(op->IsDone());
  EXPECT_TRUE(built.empty());
  Step();
  EXPECT_TRUE(op->IsDone());
  EXPECT_EQ(built, std::vector<int>{1});
  EXPECT_THAT(j.lines, ElementsAre("loaded Level01 additive"));  // additive keeps the active scene
  Scene level = Scenes().GetSceneByName("Level01");
  ASSERT_NE(hookCreated, nullptr);
  EXPECT_EQ(hookCreated->GetScene(), level) << "objects made by a loading scene's hooks belong to it";
  EXPECT_EQ(Scenes().SceneCount(), 2);
  EXPECT_EQ(Scenes().GetSceneAt(1), level);
}

TEST_F(SceneManagerTest, LoadByPathWithoutExtension) {
  // A key may be the path without its extension, the same without the leading Assets folder, or
  // the bare name, and letter case is ignored. A key with the extension, or with just part of the
  // name, gives -1.
  for (const char* key : {"Assets/Scenes/Level01", "Scenes/Level01", "Level01", "scenes/LEVEL01"})
    EXPECT_EQ(Scenes().FindInBuild(key), 1) << key;
  for (const char* key : {"Assets/Scenes/Level01.scene", "Level", "Scenes", ""}) EXPECT_EQ(Scenes().FindInBuild(key), -1) << key;
}

TEST_F(SceneManagerTest, UnknownNameWritesErrorAndRaisesNothing) {
  Scenes().LoadSceneNow(0);
  j.Clear();
  EXPECT_EQ(Scenes().LoadSceneAsync("Nope", LoadSceneMode::Additive), nullptr);
  Step(2);
  EXPECT_TRUE(j.lines.empty());
  EXPECT_TRUE(LogCapture().Contains(LogType::Error, "'Nope' couldn't be loaded"));
}

TEST_F(SceneManagerTest, UnloadDestroysObjectsThenRaisesAndMovesActive) {
  Scenes().LoadSceneNow(0);
  Scenes().LoadSceneAsync("Level01", LoadSceneMode::Additive);
  Step();
  Scenes().SetActiveScene(Scenes().GetSceneByName("Level01"));
  Ref<GameObject> spawner(Scenes().GetSceneByName("Level01").GetRootGameObjects().front());
  j.Clear();
  std::string seenName;
  // Runs after the scene's objects are destroyed but while the Scene value still gives its name.
  // By the time activeSceneChanged is raised that name is gone, so the journal reads "active
  // ->Boot".
  Scenes().sceneUnloaded.Subscribe([&](Scene s) {
    seenName = s.Name();
    EXPECT_TRUE(spawner == nullptr);
  });
  auto op = Scenes().UnloadSceneAsync("Level01");
  ASSERT_NE(op, nullptr);
  Step();
  EXPECT_TRUE(op->IsDone());
  EXPECT_EQ(seenName, "Level01");
  EXPECT_THAT(j.lines, ElementsAre("unloaded Level01", "active ->Boot"));
  EXPECT_EQ(Scenes().UnloadSceneAsync("Boot"), nullptr) << "the last scene stays";
}

TEST_F(SceneManagerTest, SingleLoadUnloadsOthersButNotPersistent) {
  Scenes().LoadSceneNow(0);
  auto& keep = GameObject::Create("Keep");
  DontDestroyOnLoad(keep);
  Ref<GameObject> bootObject(Scenes().GetSceneByName("Boot").GetRootGameObjects().front());
  j.Clear();
  // With no mode given the load is Single: Boot goes first, then Level01 becomes active, then it
  // is reported as loaded.
  Scenes().LoadSceneAsync("Level01");
  Step();
  EXPECT_THAT(j.lines, ElementsAre("unloaded Boot", "active ->Level01", "loaded Level01 single"));
  EXPECT_TRUE(bootObject == nullptr);
  EXPECT_TRUE(keep.IsAlive());
}

TEST_F(SceneManagerTest, ObjectsMadeBeforeFirstSceneJoinIt) {
  auto& early = GameObject::Create("Early");
  Scene boot = Scenes().LoadSceneNow(0);
  EXPECT_EQ(early.GetScene(), boot);
  EXPECT_EQ(Scenes().SceneCount(), 1);
}

TEST_F(SceneManagerTest, UnsubscribingInsideHandlerIsSafeAndOrderIsKept) {
  auto& s = Scenes();
  std::vector<int> calls;
  SubscriptionId first = 0;
  // The handler captures first by reference because the id is known only once Subscribe returns;
  // it is set before the first raise. The first load calls 1, 2 and 3, with 1 and 2 unsubscribed
  // on the way, so the second load calls just 3.
  first = s.sceneLoaded.Subscribe([&](Scene, LoadSceneMode) {
    calls.push_back(1);
    s.sceneLoaded.Unsubscribe(first);
  });
  SubscriptionId second = s.sceneLoaded.Subscribe([&](Scene, LoadSceneMode) { calls.push_back(2); });
  s.sceneLoaded.Subscribe([&](Scene, LoadSceneMode) {
    calls.push_back(3);
    s.sceneLoaded.Unsubscribe(second);
  });
  s.LoadSceneNow(0);
  s.LoadSceneAsync("Splash", LoadSceneMode::Additive);
  Step();
  EXPECT_EQ(calls, (std::vector<int>{1, 2, 3, 3}));
}

}  // namespace
}  // namespace engine::testing

namespace engine::testing {
namespace {

TEST(EventTest, AHandlerMayDestroyTheEventsOwner) {
  struct Owner {
    Event<int> changed;
  };
  auto owner = std::make_unique<Owner>();
  std::vector<int> calls;
  owner->changed.Subscribe([&](int v) {
    calls.push_back(v);
    owner.reset();  // the event goes with its owner, mid-raise
  });
  owner->changed.Subscribe([&](int) { calls.push_back(-1); });
  owner->changed.Invoke(7);
  EXPECT_EQ(calls, std::vector<int>{7}) << "the raise stops once its event is gone";
}

TEST(EventTest, ACopyKeepsTheHandlersAndIsRaisedOnItsOwn) {
  Event<> a;
  int n = 0;
  a.Subscribe([&] { ++n; });
  // b starts with a's handler and adds one that a doesn't get: raising a gives 1, then raising b
  // adds 1 and 10, which makes 12.
  Event<> b = a;
  b.Subscribe([&] { n += 10; });
  a.Invoke();
  EXPECT_EQ(n, 1);
  b.Invoke();
  EXPECT_EQ(n, 12);
}

}  // namespace
}  // namespace engine::testing
