// The animator: states, cross-fades, parameters, time and animation events in the frame loop.
#include "engine/anim/animator.hpp"

#include <gmock/gmock.h>

#include "tests/support/engine_fixture.hpp"

namespace engine::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// The animator finds this receiver because it sits on the same object; no test subscribes it. Each
// event is journalled as "function@state", for example "End@Once".
class HitListener : public Component, public IAnimationEventReceiver {
 public:
  explicit HitListener(Journal& j) : _j(j) {}
  std::function<void()> then;
  void OnAnimationEvent(const AnimationEvent& e) override {
    // The journal line comes first, since then may destroy this component.
    _j.Add(e.functionName + "@" + e.stateName);
    if (then) then();
  }

 private:
  Journal& _j;
};

class AnimatorTest : public EngineFixture {
 protected:
  // SetDefaultState is not called, so the first state added, Idle, is the default. The times suit
  // a step of 0.02 s: the event of Hits falls on a step boundary, and the event of Once lies
  // exactly at the clip's end.
  AnimatorTest() {
    auto c = std::make_shared<AnimatorController>();
    c->AddState({.name = "Idle", .length = 1})
        .AddState({.name = "Run", .length = 0.5f, .speedParameter = "RunSpeed"})
        .AddState({.name = "Hits", .length = 0.4f, .events = {{.functionName = "HitPlayEvent", .time = 0.1f}}})
        .AddState({.name = "Once", .length = 0.2f, .loop = false, .events = {{.functionName = "End", .time = 0.2f}}})
        .AddFloat("RunSpeed", 1);
    controller = c;
    auto& go = GameObject::Create("player");
    animator = &go.AddComponent<Animator>();
    animator->SetController(controller);
    listener = &go.AddComponent<HitListener>(j);
  }
  Journal j;
  std::shared_ptr<const AnimatorController> controller;
  Animator* animator;
  HitListener* listener;
};

TEST_F(AnimatorTest, StartsInTheDefaultStateAndAdvancesInScaledTime) {
  EXPECT_EQ(animator->CurrentStateName(), "Idle");
  Step(10);  // 0.2 s
  EXPECT_NEAR(animator->NormalizedTime(), 0.2f, 1e-4);
  Time::SetTimeScale(0.5f);
  Step(10);
  EXPECT_NEAR(animator->NormalizedTime(), 0.3f, 1e-4);
  Time::SetTimeScale(0);
  Step(10);
  EXPECT_NEAR(animator->NormalizedTime(), 0.3f, 1e-4);
  animator->updateMode = AnimatorUpdateMode::UnscaledTime;
  Step(10);
  EXPECT_NEAR(animator->NormalizedTime(), 0.5f, 1e-4);
}

TEST_F(AnimatorTest, CrossFadeKeepsTheSourceCurrentUntilTheFadeEnds) {
  animator->CrossFade("Run", 0.1f);
  EXPECT_EQ(animator->CurrentStateName(), "Idle");
  EXPECT_TRUE(animator->IsInTransition());
  EXPECT_EQ(animator->NextStateName(), "Run");
  Step(2);  // 0.04 s
  EXPECT_NEAR(animator->TransitionProgress(), 0.4f, 1e-4);
  // Had this restarted the fade, only 0.06 of its 0.1 s would be over after the next three steps
  // and Idle would still be current.
  animator->CrossFade("Run", 0.1f);  // same target: the fade goes on
  Step(3);
  EXPECT_EQ(animator->CurrentStateName(), "Run");
  EXPECT_FALSE(animator->IsInTransition());
  EXPECT_NEAR(animator->NormalizedTime(), 0.1f / 0.5f, 1e-4);  // the target played during the fade

  animator->CrossFade("Idle", 0);  // zero seconds: at once, from the start
  EXPECT_EQ(animator->CurrentStateName(), "Idle");
  EXPECT_EQ(animator->NormalizedTime(), 0);
  animator->Play("Hits");
  animator->Play("Hits");  // already playing: goes on
  EXPECT_EQ(animator->CurrentStateName(), "Hits");
  animator->Play("Hits", 0.5f);
  EXPECT_NEAR(animator->NormalizedTime(), 0.5f, 1e-6);
}

TEST_F(AnimatorTest, FloatParametersByNameAndIdAndAsStateSpeed) {
  const int runSpeed = Animator::StringToHash("RunSpeed");
  EXPECT_EQ(runSpeed, Animator::StringToHash(std::string("Run") + "Speed"));
  EXPECT_EQ(animator->GetFloat("RunSpeed"), 1);
  animator->SetFloat(runSpeed, 0.5f);
  EXPECT_EQ(animator->GetFloat("RunSpeed"), 0.5f);
  animator->Play("Run");
  Step(10);  // 0.2 s at half speed on a 0.5 s clip
  EXPECT_NEAR(animator->NormalizedTime(), 0.2f, 1e-4);

  // Writing an unknown parameter changes nothing and reading it gives 0; both calls warn, hence
  // the count of 2.
  animator->SetFloat("Missing", 3);
  EXPECT_EQ(animator->GetFloat("Missing"), 0);
  animator->CrossFade("Nowhere", 0.1f);
  EXPECT_EQ(LogCapture().Count(LogType::Warning, "'Missing' does not exist"), 2u);
  EXPECT_EQ(LogCapture().Count(LogType::Warning, "state 'Nowhere' could not be found"), 1u);
  EXPECT_EQ(animator->CurrentStateName(), "Run");
}

TEST_F(AnimatorTest, EventsFireOncePerLoopAndOnceForAClipThatHolds) {
  std::vector<std::string> viaSubscription;
  animator->SubscribeEvent([&](const AnimationEvent& e) { viaSubscription.push_back(e.functionName); });
  animator->Play("Hits");
  Step(5);  // 0.1 s: [0, 0.1) does not include the event at 0.1
  EXPECT_THAT(j.lines, IsEmpty());
  // The sixth step covers [0.1, 0.12), so the event fires now. The 40 steps after it reach 0.92 s
  // and pass 0.5 and 0.9, which makes three events in all.
  Step();
  EXPECT_THAT(j.lines, ElementsAre("HitPlayEvent@Hits"));
  Step(40);  // 0.8 s more: two more cycles of 0.4 s
  EXPECT_EQ(j.lines.size(), 3u);
  EXPECT_EQ(viaSubscription.size(), 3u);

  j.Clear();
  animator->Play("Once");
  Step(50);
  EXPECT_THAT(j.lines, ElementsAre("End@Once"));
  EXPECT_GT(animator->NormalizedTime(), 1);  // held at its end, time goes on
}

TEST_F(AnimatorTest, AHandlerMayDestroyTheAnimatorsObject) {
  animator->Play("Hits");
  animator->SubscribeEvent([&](const AnimationEvent&) { j.Add("subscriber"); });
  // The listener hears the event before the subscriber does, so destroying the object here must
  // end the delivery: no "subscriber" line follows. The 30 steps last 0.6 s, so an animator still
  // running would also report the event at 0.5 s.
  listener->then = [&] { DestroyImmediate(animator->GetGameObject()); };
  Step(30);
  EXPECT_THAT(j.lines, ElementsAre("HitPlayEvent@Hits"));
}

TEST_F(AnimatorTest, DeactivationReturnsToTheDefaultStateUnlessKept) {
  animator->Play("Run");
  animator->SetFloat("RunSpeed", 3);
  // Without keepStateOnDisable the parameters are reset along with the state: RunSpeed goes from 3
  // back to 1.
  animator->GetGameObject().SetActive(false);
  animator->GetGameObject().SetActive(true);
  EXPECT_EQ(animator->CurrentStateName(), "Idle");
  EXPECT_EQ(animator->GetFloat("RunSpeed"), 1);

  animator->keepStateOnDisable = true;
  animator->Play("Run");
  animator->GetGameObject().SetActive(false);
  Step(5);  // an inactive animator does not advance
  animator->GetGameObject().SetActive(true);
  EXPECT_EQ(animator->CurrentStateName(), "Run");
  // No frame ran between Play and the deactivation, so the time is still 0; five active steps
  // would have made it 0.2.
  EXPECT_EQ(animator->NormalizedTime(), 0);
}

TEST(AnimatorControllerTest, BadDefinitionsAreRejected) {
  AnimatorController c;
  c.AddState({.name = "A"});
  EXPECT_THROW(c.AddState({.name = "A"}), std::invalid_argument);
  // Normalized time is the time played divided by the length, so a length of 0 cannot be allowed.
  EXPECT_THROW(c.AddState({.name = "B", .length = 0}), std::invalid_argument);
  EXPECT_THROW(c.AddState({}), std::invalid_argument);
  c.AddFloat("F");
  EXPECT_THROW(c.AddFloat("F"), std::invalid_argument);
  EXPECT_THROW(c.SetDefaultState("Z"), std::invalid_argument);
}

}  // namespace
}  // namespace engine::testing
