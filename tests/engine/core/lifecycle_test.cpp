/*
 * Checks when a component's hooks run and in what order, from creation through start and the frame
 * hooks to quitting. The tests attach recorders that write "<tag>.<hook>" lines into the fixture's
 * journal, drive frames with Step and then look at the lines. Many clear the journal after the
 * set-up, because adding a component to an active object already writes lines. Callbacks such as
 * onStart and onFrame let a test change the world from inside a hook, and the tests of failing
 * hooks count entries in the captured log.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/world.hpp"
#include "tests/engine/core/recorder.hpp"

namespace engine::testing {
namespace {

using ::testing::ElementsAre;

class Lifecycle : public EngineFixture {
 protected:
  Journal j;
};

TEST_F(Lifecycle, AddComponentRunsCreateAndActivateBeforeReturning) {
  auto& go = GameObject::Create("A");
  go.AddComponent<Recorder>(j, "a");
  // Both lines are there without a Step. OnStart is missing because it waits for a frame.
  EXPECT_THAT(j.lines, ElementsAre("a.OnCreate", "a.OnActivated"));
}

TEST_F(Lifecycle, InactiveObjectDefersCreateUntilFirstActivation) {
  auto& go = GameObject::Create("A");
  go.SetActive(false);
  go.AddComponent<Recorder>(j, "a");
  // A whole frame passes over the component: neither OnCreate nor OnStart runs while its object is
  // off.
  Step();
  EXPECT_TRUE(j.lines.empty());
  go.SetActive(true);
  EXPECT_THAT(j.lines, ElementsAre("a.OnCreate", "a.OnActivated"));
}

TEST_F(Lifecycle, StartRunsOnceBeforeFirstPhysicsStepAndUpdate) {
  GameObject::Create("A").AddComponent<Recorder>(j, "a");
  j.Clear();
  Step(2);
  // Two frames, each with one physics step. The start line stands once, ahead of even the physics
  // step.
  EXPECT_THAT(j.lines, ElementsAre("a.OnStart", "a.OnPhysicsStep", "a.OnFrameUpdate", "a.OnLateFrameUpdate",
                                   "a.OnPhysicsStep", "a.OnFrameUpdate", "a.OnLateFrameUpdate"));
}

TEST_F(Lifecycle, ComponentAddedDuringUpdateStartsNextFrame) {
  auto& go = GameObject::Create("A");
  auto& a = go.AddComponent<Recorder>(j, "a");
  bool added = false;
  a.onFrame = [&] {
    // onFrame runs in both frames; without this guard the second would add another "b" and spoil
    // the expected lines.
    if (!added) {
      added = true;
      go.AddComponent<Recorder>(j, "b");
    }
  };
  Step();
  // Also drops b's OnCreate and OnActivated, which ran inside the first frame's update. In the
  // second frame each phase goes through a and then b before the next phase begins.
  j.Clear();
  Step();
  EXPECT_THAT(j.lines, ElementsAre("b.OnStart", "a.OnPhysicsStep", "b.OnPhysicsStep", "a.OnFrameUpdate",
                                   "b.OnFrameUpdate", "a.OnLateFrameUpdate", "b.OnLateFrameUpdate"));
}

// The start queue keeps plain places: one destroyed while waiting must never start, even when a new
// component is made where it lay (Release builds reuse a freed place at once).
TEST_F(Lifecycle, AComponentDestroyedBeforeItsStartNeverStartsAndOneAddedByAStartWaitsAFrame) {
  auto& go = GameObject::Create("A");
  auto& a = go.AddComponent<Recorder>(j, "a");
  auto& b = go.AddComponent<Recorder>(j, "b");
  go.AddComponent<Recorder>(j, "c");
  // "e" dies while waiting and "f" is added straight after it, so "f" is the one likely to lie in
  // its place: it must start, once, and "e" must not.
  DestroyImmediate(go.AddComponent<Recorder>(j, "e"));
  go.AddComponent<Recorder>(j, "f");
  // "a" starts first, so "b" is destroyed while the queue is being worked through and its own turn
  // is still to come. "d" joins at that same moment and must wait for the second frame.
  a.onStart = [&] {
    DestroyImmediate(b);
    go.AddComponent<Recorder>(j, "d");
  };
  // Returns the start lines since the last call and empties the journal, so each frame is judged
  // by itself.
  auto starts = [&] {
    std::vector<std::string> out;
    for (const auto& line : j.lines)
      if (line.ends_with(".OnStart")) out.push_back(line);
    j.Clear();
    return out;
  };
  Step();
  EXPECT_THAT(starts(), ElementsAre("a.OnStart", "c.OnStart", "f.OnStart"));
  Step();
  EXPECT_THAT(starts(), ElementsAre("d.OnStart"));
  Step();
  EXPECT_THAT(starts(), ElementsAre());
}

TEST_F(Lifecycle, ActivationAndDeactivationAlternateStrictly) {
  auto& go = GameObject::Create("A");
  auto& r = go.AddComponent<Recorder>(j, "a");
  j.Clear();
  // The hooks follow enabled and active taken together. Of the six calls, the first turns that
  // state off and the first SetActive(true) turns it on again; the other four leave it unchanged
  // and must write nothing.
  r.SetEnabled(false);
  r.SetEnabled(false);
  go.SetActive(false);  // already deactivated through the flag: no second call
  r.SetEnabled(true);   // object inactive: nothing yet
  go.SetActive(true);
  go.SetActive(true);
  EXPECT_THAT(j.lines, ElementsAre("a.OnDeactivated", "a.OnActivated"));
}

TEST_F(Lifecycle, ParentDeactivationReachesChildrenAndActiveInHierarchy) {
  auto& parent = GameObject::Create("P");
  auto& child = GameObject::Create("C");
  child.GetTransform().SetParent(&parent.GetTransform());
  child.AddComponent<Recorder>(j, "c");
  j.Clear();
  parent.SetActive(false);
  // The child's own flag is untouched, only the state derived from its parent changes. That is why
  // it comes back with the parent without a call of its own.
  EXPECT_TRUE(child.ActiveSelf());
  EXPECT_FALSE(child.ActiveInHierarchy());
  parent.SetActive(true);
  EXPECT_THAT(j.lines, ElementsAre("c.OnDeactivated", "c.OnActivated"));
}

TEST_F(Lifecycle, DisabledComponentGetsNoFrameHooks) {
  auto& r = GameObject::Create("A").AddComponent<Recorder>(j, "a");
  // OnCreate has run by now but OnStart has not; the three frames below must not run that either.
  r.SetEnabled(false);
  j.Clear();
  Step(3);
  EXPECT_TRUE(j.lines.empty());
}

class Thrower : public Component {
 public:
  // Raised before the throw, so it counts the calls that fail.
  int updates = 0;

 protected:
  void OnCreate() override { throw std::runtime_error("create failed"); }
  void OnFrameUpdate() override {
    ++updates;
    throw std::logic_error("update failed");
  }
};

TEST_F(Lifecycle, HookExceptionIsLoggedAndFrameGoesOn) {
  // The exception from OnCreate does not come out of AddComponent: the component stays, and its
  // updates still run in both frames.
  auto& t = GameObject::Create("T").AddComponent<Thrower>();
  GameObject::Create("A").AddComponent<Recorder>(j, "a");
  j.Clear();
  Step(2);
  EXPECT_EQ(t.updates, 2);
  EXPECT_EQ(LogCapture().Count(LogType::Exception, "create failed"), 1u);
  EXPECT_EQ(LogCapture().Count(LogType::Exception, "update failed"), 2u);
  EXPECT_EQ(std::count(j.lines.begin(), j.lines.end(), "a.OnFrameUpdate"), 2);
}

TEST_F(Lifecycle, DeadReferenceInsideHookIsCaughtAsMissingReference) {
  auto& victim = GameObject::Create("V");
  Ref<GameObject> ref(victim);
  Destroy(victim);
  Step();
  auto& r = GameObject::Create("A").AddComponent<Recorder>(j, "a");
  r.onFrame = [&] { ref->SetName("x"); };
  Step(2);
  // One entry for each of the two frames: a hook that threw is called again in the next.
  EXPECT_EQ(LogCapture().Count(LogType::Exception, "MissingReferenceError"), 2u) << LoggedProblems();
}

TEST_F(Lifecycle, PauseAndQuitReachEveryLiveComponentThenEverythingGoes) {
  auto& go = GameObject::Create("A");
  go.AddComponent<Recorder>(j, "a");
  auto& off = GameObject::Create("B");
  off.AddComponent<Recorder>(j, "b");
  // "b" was activated when it was added, so turning it off here writes its OnDeactivated, which
  // the Clear below drops. It still gets the pause and quit hooks, but at teardown only
  // OnDestroyed, while "a", still active, gets both. The object made last goes first.
  off.SetActive(false);
  Ref<GameObject> ref(go);
  j.Clear();
  GetWorld().AppPause(true);
  GetWorld().Quit();
  EXPECT_THAT(j.lines, ElementsAre("a.OnAppPause(true)", "b.OnAppPause(true)", "a.OnAppQuit", "b.OnAppQuit",
                                   "b.OnDestroyed", "a.OnDeactivated", "a.OnDestroyed"));
  EXPECT_TRUE(ref == nullptr);
  EXPECT_EQ(GetWorld().LiveObjectCount(), 0u);
}

}  // namespace
}  // namespace engine::testing
