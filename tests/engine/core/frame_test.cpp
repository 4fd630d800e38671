#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/world.hpp"
#include "tests/engine/core/recorder.hpp"

namespace engine::testing {
namespace {

using ::testing::ElementsAre;

class Frame : public EngineFixture {
 protected:
  Journal j;
};

TEST_F(Frame, PhasesRunInDocumentedOrder) {
  auto& w = GetWorld();
  for (auto [phase, name] : {std::pair{FramePhase::Input, "input"}, {FramePhase::SceneOperations, "scenes"},
                             {FramePhase::FixedStepBegin, "fixedBegin"}, {FramePhase::PhysicsSimulation, "sim"},
                             {FramePhase::FixedStepEnd, "fixedEnd"}, {FramePhase::UpdateBegin, "updateBegin"},
                             {FramePhase::UpdateEnd, "updateEnd"}, {FramePhase::LateUpdateEnd, "lateEnd"},
                             {FramePhase::Render, "render"}, {FramePhase::EndOfFrame, "endOfFrame"}})
    w.AddPhaseHook(phase, [this, n = std::string(name)] { j.Add(n); });
  auto& go = GameObject::Create("A");
  go.AddComponent<Recorder>(j, "a");
  j.Clear();
  Step();
  EXPECT_THAT(j.lines, ElementsAre("input", "scenes", "a.OnStart", "fixedBegin", "a.OnPhysicsStep", "sim",
                                   "fixedEnd", "updateBegin", "a.OnFrameUpdate", "updateEnd", "a.OnLateFrameUpdate",
                                   "lateEnd", "render", "endOfFrame"));
}

TEST_F(Frame, HooksOfOnePhaseRunInCreationOrder) {
  auto& parent = GameObject::Create("P");
  auto& child = GameObject::Create("C");
  child.AddComponent<Recorder>(j, "first");
  parent.AddComponent<Recorder>(j, "second");
  child.GetTransform().SetParent(&parent.GetTransform());
  Step();
  j.Clear();
  Step();
  EXPECT_THAT(j.lines, ElementsAre("first.OnPhysicsStep", "second.OnPhysicsStep", "first.OnFrameUpdate",
                                   "second.OnFrameUpdate", "first.OnLateFrameUpdate", "second.OnLateFrameUpdate"));
}

// Each phase walks a list of the components that have its hook; these are the changes the lists must
// follow while a phase runs and between frames.
TEST_F(Frame, ComponentsChangedDuringTheirOwnPhaseKeepCreationOrder) {
  auto& go = GameObject::Create("A");
  auto& a = go.AddComponent<Recorder>(j, "a");
  auto& b = go.AddComponent<Recorder>(j, "b");
  auto& c = go.AddComponent<Recorder>(j, "c");
  Step();
  struct Case {
    const char* what;
    std::function<void()> inA;  // done in a's OnFrameUpdate
    std::vector<std::string> updates;
  } cases[] = {
      // later in the list: still runs this pass when it is back before the pass reaches it
      {"c off and on", [&] { c.SetEnabled(false); c.SetEnabled(true); }, {"a", "b", "c"}},
      {"b off", [&] { b.SetEnabled(false); }, {"a", "c"}},
      {"b back", [&] { b.SetEnabled(true); }, {"a", "b", "c"}},
      {"a off itself", [&] { a.SetEnabled(false); }, {"a", "b", "c"}},
  };
  for (auto& k : cases) {
    a.onFrame = k.inA;
    j.Clear();
    Step();
    std::vector<std::string> updates;
    for (auto& line : j.lines)
      if (line.ends_with(".OnFrameUpdate")) updates.push_back(line.substr(0, line.find('.')));
    EXPECT_EQ(updates, k.updates) << k.what;
    a.onFrame = nullptr;
  }
  // a, switched off in its own hook, is back a frame later in its place, first.
  j.Clear();
  a.SetEnabled(true);
  Step();
  EXPECT_THAT(j.lines, ElementsAre("a.OnActivated", "a.OnPhysicsStep", "b.OnPhysicsStep", "c.OnPhysicsStep",
                                   "a.OnFrameUpdate", "b.OnFrameUpdate", "c.OnFrameUpdate", "a.OnLateFrameUpdate",
                                   "b.OnLateFrameUpdate", "c.OnLateFrameUpdate"));
}

TEST_F(Frame, ReEnabledComponentsRunInCreationOrderWhateverTheOrderTheyCameBack) {
  std::vector<Recorder*> r;
  for (const char* tag : {"a", "b", "c", "d", "e"}) r.push_back(&GameObject::Create(tag).AddComponent<Recorder>(j, tag));
  Step();
  for (Recorder* x : {r[3], r[0], r[2]}) x->SetEnabled(false);
  Step();
  // back in another order, one of them in the frame it left, one switched off again at once
  r[2]->SetEnabled(true);
  r[0]->SetEnabled(true);
  r[1]->GetGameObject().SetActive(false);
  r[1]->GetGameObject().SetActive(true);
  r[3]->SetEnabled(true);
  r[4]->SetEnabled(false);
  j.Clear();
  Step();
  std::vector<std::string> updates;
  for (auto& line : j.lines)
    if (line.ends_with(".OnFrameUpdate")) updates.push_back(line.substr(0, line.find('.')));
  EXPECT_THAT(updates, ElementsAre("a", "b", "c", "d"));
}

// Coming back during a pass moves the list under the walk: one before the visited component shifts
// every place up, and more than the list has room for moves it elsewhere in memory.
TEST_F(Frame, ComponentsComingBackDuringAPassThatMoveTheListRunOnceInOrder) {
  std::vector<Recorder*> x, y;
  for (int i = 0; i < 16; ++i) x.push_back(&GameObject::Create("x").AddComponent<Recorder>(j, "x" + std::to_string(i)));
  Step();
  x[0]->SetEnabled(false);
  for (int i = 4; i < 16; ++i) x[static_cast<size_t>(i)]->SetEnabled(false);
  for (int i = 0; i < 12; ++i) y.push_back(&GameObject::Create("y").AddComponent<Recorder>(j, "y" + std::to_string(i)));
  Step();  // the list: x1-x3, then y0-y11, filling the room the sixteen x left
  x[2]->onFrame = [&] {
    x[2]->onFrame = nullptr;
    for (Recorder* r : x) r->SetEnabled(true);
  };
  j.Clear();
  Step();
  std::vector<std::string> updates, expected;
  for (auto& line : j.lines)
    if (line.ends_with(".OnFrameUpdate")) updates.push_back(line.substr(0, line.find('.')));
  for (int i = 1; i < 16; ++i) expected.push_back("x" + std::to_string(i));  // x0 came back before x2
  for (int i = 0; i < 12; ++i) expected.push_back("y" + std::to_string(i));
  EXPECT_EQ(updates, expected);
  j.Clear();
  Step();
  EXPECT_EQ(std::count_if(j.lines.begin(), j.lines.end(), [](auto& l) { return l.ends_with(".OnFrameUpdate"); }), 28);
  EXPECT_EQ(j.lines[0], "x0.OnPhysicsStep");
}

TEST_F(Frame, ComponentDestroyedOrAddedDuringAPhaseLeavesNoGapAndNoEarlyCall) {
  auto& a = GameObject::Create("A").AddComponent<Recorder>(j, "a");
  auto& victim = GameObject::Create("B");
  victim.AddComponent<Recorder>(j, "b");
  GameObject::Create("C").AddComponent<Recorder>(j, "c");
  Step();
  a.onFrame = [&] {
    DestroyImmediate(victim);
    GameObject::Create("D").AddComponent<Recorder>(j, "d");
    a.onFrame = nullptr;
  };
  j.Clear();
  Step();
  std::vector<std::string> updates;
  for (auto& line : j.lines)
    if (line.ends_with(".OnFrameUpdate") || line.ends_with(".OnLateFrameUpdate")) updates.push_back(line);
  // d is made during the update: it starts next frame, not in this frame's late update
  EXPECT_THAT(updates, ElementsAre("a.OnFrameUpdate", "c.OnFrameUpdate", "a.OnLateFrameUpdate", "c.OnLateFrameUpdate"));
  j.Clear();
  Step();
  EXPECT_EQ(std::count(j.lines.begin(), j.lines.end(), "d.OnFrameUpdate"), 1);
}

// A component without a frame hook is in no phase's list: a Transform, or one with only OnStart.
TEST_F(Frame, HooksAreKnownFromTheTypeThatOverridesThem) {
  class OnlyLate : public Component {
   protected:
    void OnLateFrameUpdate() override {}
  };
  class Derived : public OnlyLate {};
  EXPECT_EQ(Component::FrameHooksOf<Transform>(), 0);
  EXPECT_EQ(Component::FrameHooksOf<OnlyLate>(), Component::kLateFrameUpdateHook);
  EXPECT_EQ(Component::FrameHooksOf<Derived>(), Component::kLateFrameUpdateHook);
  EXPECT_EQ(Component::FrameHooksOf<Recorder>(),
            Component::kPhysicsStepHook | Component::kFrameUpdateHook | Component::kLateFrameUpdateHook);
}

TEST_F(Frame, TimeAdvancesAndClampsLongFrames) {
  Step(3);
  EXPECT_EQ(Time::FrameCount(), 3);
  EXPECT_NEAR(Time::CurrentTime(), 0.06, 1e-6);
  GetWorld().Step(2.0f);
  EXPECT_FLOAT_EQ(Time::UnscaledDeltaTime(), 1.0f / 3.0f);
  EXPECT_NEAR(Time::RealtimeSinceStartup(), 2.06, 1e-5);
  Time::SetTimeScale(0.5f);
  GetWorld().Step(0.1f);
  EXPECT_FLOAT_EQ(Time::DeltaTime(), 0.05f);
  EXPECT_FLOAT_EQ(Time::UnscaledDeltaTime(), 0.1f);
  Time::SetTimeScale(-3);
  EXPECT_EQ(Time::TimeScale(), 0.0f);
}

TEST_F(Frame, PhysicsStepsFollowScaledTimeAccumulator) {
  struct Case {
    float dt;
    float scale;
    int frames;
    int steps;
  } cases[] = {{0.02f, 1, 10, 10}, {0.01f, 1, 10, 5}, {0.05f, 1, 4, 10}, {0.02f, 0, 10, 0}, {0.02f, 2, 5, 10},
               // catching up: at most a third of a second of steps a frame, however slow or scaled
               {1.0f, 1, 1, 16}, {0.2f, 10, 1, 16}, {0.2f, 10, 3, 50}};
  for (auto c : cases) {
    World w;
    int steps = 0;
    w.AddPhaseHook(FramePhase::FixedStepBegin, [&] {
      ++steps;
      EXPECT_TRUE(Time::InFixedStep());
      EXPECT_FLOAT_EQ(Time::DeltaTime(), Time::FixedDeltaTime());
    });
    w.Time().timeScale = c.scale;
    for (int i = 0; i < c.frames; ++i) w.Step(c.dt);
    EXPECT_EQ(steps, c.steps) << "dt " << c.dt << " scale " << c.scale;
  }
}

TEST_F(Frame, HierarchyDescriptionListsScenesAndTrees) {
  auto& root = GameObject::Create("Root");
  auto& child = GameObject::Create("Child");
  child.GetTransform().SetParent(&root.GetTransform());
  child.SetActive(false);
  auto text = GetWorld().DescribeHierarchy();
  EXPECT_NE(text.find("Scene \"Untitled\" [active]\n  Root\n    Child (inactive)\n"), std::string::npos) << text;
  EXPECT_NE(text.find("Scene \"DontDestroyOnLoad\""), std::string::npos);
}

}  // namespace
}  // namespace engine::testing
