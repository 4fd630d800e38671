#include <gtest/gtest.h>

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
