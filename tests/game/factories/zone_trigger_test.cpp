/*
 * Checks the behaviour common to the pads with a pad that merely counts its actions: when a stay
 * acts, how the cooldown runs, how the window scales and when the enter sound plays. Entering and
 * leaving are position changes that take effect in the following steps. The first contact may take
 * a step or two, so tests first step until actions have begun and then compare against that count.
 */
#include "game/factories/zone_trigger.hpp"

#include "tests/game/factories/factories_fixture.hpp"

namespace game::testing {
namespace {

class CountingPad : public ZoneTrigger {
 public:
  int actions = 0;

 protected:
  // Called by ZoneTrigger once mask, joystick and cooldown allow an action, so the count shows the
  // base class's decisions alone.
  void ActionStayTrigger() override { ++actions; }
};

using ZoneTriggerTest = FactoriesFixture;


TEST_F(ZoneTriggerTest, ActsEveryDelaySecondsOfPhysicsTimeWhileThePlayerStandsStill) {
  auto& pad = Pad<CountingPad>(nullptr, 0.1f);
  Enter();
  int steps = 0;
  // Waits for the first contact without fixing how many steps it takes, but gives up after five.
  while (pad.actions == 0 && steps < 5) {
    Step();
    ++steps;
  }
  ASSERT_EQ(pad.actions, 1) << "the cooldown starts at 0: the first stay acts";
  EXPECT_NEAR(pad.Cooldown(), 0.1f, 1e-6f);
  Step(4);  // 0.08 s of the 0.1 s
  EXPECT_EQ(pad.actions, 1);
  Step(2);
  EXPECT_EQ(pad.actions, 2);
  // 30 steps are 0.6 s. One action every six steps makes five more, 2 + 5 = 7; the lower bound
  // allows one to fall just outside.
  Step(6 * 5);
  EXPECT_GE(pad.actions, 6);
  EXPECT_LE(pad.actions, 7);
  EXPECT_EQ(LoggedProblems(), "");
}

TEST_F(ZoneTriggerTest, WithDelayZeroItActsOnEveryStepAndTheJoystickStopsActionsButNotTheCooldown) {
  auto& pad = Pad<CountingPad>(nullptr, 0);
  Enter();
  Step(3);
  int before = pad.actions;
  ASSERT_GE(before, 2);
  Step(5);
  EXPECT_EQ(pad.actions, before + 5);

  auto& slow = Pad<CountingPad>(nullptr, 1.0f, "Slow");
  Step(2);
  ASSERT_EQ(slow.actions, 1);
  joystick->StartInput();
  int fast = pad.actions;
  // From at most 1 s the cooldown drops below 0 and stays due. The missed time does not pile up:
  // one step after the release there is one action, not several.
  Step(60);  // 1.2 s: the cooldown runs out while the player moves
  EXPECT_EQ(pad.actions, fast);
  EXPECT_EQ(slow.actions, 1);
  EXPECT_LT(slow.Cooldown(), 0);
  joystick->EndInput();
  Step();
  EXPECT_EQ(slow.actions, 2) << "served at the next physics step after stopping";
  EXPECT_EQ(pad.actions, fast + 1);
}

TEST_F(ZoneTriggerTest, TheWindowGrowsWhileThePlayerIsInsideAndEasesBack) {
  auto& pad = Pad<CountingPad>(nullptr);
  engine::Transform& window = pad.GetTransform().GetChild(0);
  Enter();
  Step(2);
  EXPECT_FLOAT_EQ(pad.TargetScale().x, 1.5f);
  Step(100);
  // The window eases towards its target, so two seconds are given for it to get within 0.001.
  EXPECT_NEAR(window.LocalScale().x, 1.5f, 1e-3f);
  Leave();
  Step(2);
  EXPECT_FLOAT_EQ(pad.TargetScale().x, 1.0f);
  float part = window.LocalScale().x;
  EXPECT_LT(part, 1.5f);
  EXPECT_GT(part, 1.0f);
  Step(100);
  EXPECT_NEAR(window.LocalScale().x, 1.0f, 1e-3f);
}

TEST_F(ZoneTriggerTest, AColliderOutsideTheMaskNeitherGrowsTheWindowNorActs) {
  auto& pad = Pad<CountingPad>(nullptr, 0);
  player->SetLayer(0);
  Enter();
  Step(5);
  EXPECT_EQ(pad.actions, 0);
  EXPECT_FLOAT_EQ(pad.TargetScale().x, 1.0f);
  // The cooldown is still at its starting 0, so the foreign collider did not start it either.
  EXPECT_FLOAT_EQ(pad.Cooldown(), 0);
}

TEST_F(ZoneTriggerTest, TheEnterSoundPlaysOnlyWhenAClipIsSet) {
  auto& silent = Pad<CountingPad>(nullptr);
  (void)silent;
  Enter();
  Step(3);
  EXPECT_TRUE(engine::AudioSource::Recording().empty());
  Leave();
  // This step lets the exit register, so that the next Enter is a new entry.
  Step();
  auto& loud = Pad<CountingPad>(nullptr, 0.1f, "Loud");
  loud.SetEnterZoneClip(std::make_shared<engine::AudioClip>("Enter", 0.2f));
  Enter();
  Step(3);
  // Both pads are entered and the player stays for several steps, yet there is one sound: the
  // silent pad adds none and staying does not repeat it.
  ASSERT_EQ(engine::AudioSource::Recording().size(), 1u);
  EXPECT_EQ(engine::AudioSource::Recording()[0].clip, "Enter");
}

}  // namespace
}  // namespace game::testing

namespace game::testing {
namespace {

TEST_F(ZoneTriggerTest, TheCooldownRunsOnPhysicsStepsNotOnRenderedFrames) {
  dt = 0.04f;  // two physics steps of 0.02 s per rendered frame
  auto& every = Pad<CountingPad>(nullptr, 0);
  auto& timed = Pad<CountingPad>(nullptr, 0.1f, "Timed");
  Enter();
  Step(2);
  int base = every.actions;
  ASSERT_GE(base, 2);
  Step(5);
  // Five frames of two physics steps make 10 actions; counting rendered frames would give 5.
  EXPECT_EQ(every.actions, base + 10) << "one action per physics step";
  int timedBefore = timed.actions;
  Step(15);  // 0.6 s of physics time: one action per 0.1 s (six steps)
  EXPECT_GE(timed.actions - timedBefore, 5);
  EXPECT_LE(timed.actions - timedBefore, 6);
}

}  // namespace
}  // namespace game::testing
