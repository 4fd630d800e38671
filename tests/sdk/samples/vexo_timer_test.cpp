/*
 * Runs countdowns on the fixture's simulated clock and compares what their owner relays with an
 * exact list of lines. A VexoTimer starts a separate world object named "Timer" that does the
 * counting, and passes its start, tick and end events on to its own subscribers. Starting,
 * stopping or destroying the owner must also replace or remove that object, which happens at the
 * end of a frame, so tests step once before counting objects. One test drives the counting
 * component directly, without an owner.
 */
#include "sdk/samples/vexo_timer.hpp"

#include <gtest/gtest.h>

#include <fmt/format.h>

#include <string>
#include <vector>

#include "sdk/samples/vexo_object_timer.hpp"
#include "tests/support/engine_fixture.hpp"

namespace vexo {
namespace {

class VexoTimerTest : public engine::testing::EngineFixture {
 protected:
  // Records what the owner relays, each with the frame it came in.
  void Watch(VexoTimer& timer) {
    timer.handleStartTimer.Subscribe([this] { seen.push_back("start"); });
    timer.handleEndTimer.Subscribe([this] { seen.push_back("end"); });
    // A tick carries the time left, written as hours, minutes and seconds, so two seconds left
    // reads 00:00:02.
    timer.handleTickTimer.Subscribe([this](DateTime t) {
      seen.push_back(fmt::format("{:02}:{:02}:{:02}", t.Hour(), t.Minute(), t.Second()));
    });
  }
  size_t TimerObjects() {
    size_t n = 0;
    for (auto* c : GetWorld().FindObjectsOfType<VexoObjectTImer>(true))
      if (c->GetGameObject().Name() == "Timer") ++n;
    return n;
  }

  std::vector<std::string> seen;
};

using Lines = std::vector<std::string>;

TEST_F(VexoTimerTest, ThreeSecondsRelayTheStartAndAFirstTickAtOnceThenOneTickASecondThenTheEnd) {
  VexoTimer timer;
  Watch(timer);
  timer.StartTimer(3);
  // The first tick comes inside StartTimer and already shows one second less than asked. With 3
  // the ticks are 2, 1 and 0, and the end follows a second after 0, three seconds after the start.
  EXPECT_EQ(seen, (Lines{"start", "00:00:02"}));
  EXPECT_TRUE(timer.EnabledTimer());
  ASSERT_NE(timer.Current(), nullptr);
  EXPECT_EQ(timer.Current()->GetGameObject().Name(), "Timer");

  // Just short of the second tick; the two frames after it carry the clock past one full second.
  StepSeconds(0.98);
  EXPECT_EQ(seen.size(), 2u);
  Step(2);
  EXPECT_EQ(seen, (Lines{"start", "00:00:02", "00:00:01"}));
  StepSeconds(1.0);
  EXPECT_EQ(seen.back(), "00:00:00");
  StepSeconds(1.0);
  EXPECT_EQ(seen, (Lines{"start", "00:00:02", "00:00:01", "00:00:00", "end"}));
  StepSeconds(3);
  EXPECT_EQ(seen.size(), 5u);
  EXPECT_TRUE(timer.EnabledTimer());  // stays set after completion
  EXPECT_EQ(TimerObjects(), 1u);      // the finished countdown's object remains
}

TEST_F(VexoTimerTest, ZeroOrLessRelaysTheStartAndTheEndAtOnceAndNoTick) {
  for (int seconds : {0, -4}) {
    seen.clear();
    VexoTimer timer;
    Watch(timer);
    timer.StartTimer(seconds);
    EXPECT_EQ(seen, (Lines{"start", "end"})) << seconds;
  }
}

TEST_F(VexoTimerTest, StartingAgainReplacesTheRunningCountdown) {
  VexoTimer timer;
  Watch(timer);
  timer.StartTimer(5);
  StepSeconds(1.1);
  // Kept only to compare addresses. The old object lives until the end of the frame, so the new
  // one cannot be given the same address.
  VexoObjectTImer* old = timer.Current();
  seen.clear();
  timer.StartTimer(2);
  EXPECT_EQ(seen, (Lines{"start", "00:00:01"}));
  Step();
  EXPECT_EQ(TimerObjects(), 1u);
  EXPECT_NE(timer.Current(), old);
  // Long enough for the old five-second countdown to have ticked again, which would show as extra
  // lines.
  StepSeconds(3);
  EXPECT_EQ(seen, (Lines{"start", "00:00:01", "00:00:00", "end"}));
}

TEST_F(VexoTimerTest, StoppingRelaysNothingMoreAndNoEnd) {
  VexoTimer timer;
  Watch(timer);
  timer.StartTimer(3);
  Step(10);
  timer.StopTimer();
  EXPECT_FALSE(timer.EnabledTimer());
  // Well past the three seconds asked for, so a countdown still running would have ticked and
  // ended by now.
  StepSeconds(5);
  EXPECT_EQ(seen, (Lines{"start", "00:00:02"}));
  EXPECT_EQ(TimerObjects(), 0u);
  EXPECT_EQ(timer.Current(), nullptr);
  timer.StopTimer();  // again: nothing to stop
}

TEST_F(VexoTimerTest, AStopJustBeforeADueTickRelaysNothingEvenBeforeTheObjectIsGone) {
  VexoTimer timer;
  Watch(timer);
  timer.StartTimer(3);
  // Stop from a frame update of the frame in which the next tick is due (the countdown steps after
  // the frame updates, and the object goes only at the end of that frame).
  struct Stopper : engine::Component {
    VexoTimer* timer = nullptr;
    int atFrame = 0;
    void OnFrameUpdate() override {
      // Matches a single frame, so the timer is stopped once and the pointer is not used in later
      // frames.
      if (engine::Time::FrameCount() == atFrame) timer->StopTimer();
    }
  };
  auto& stopper = engine::GameObject::Create("Stopper").AddComponent<Stopper>();
  stopper.timer = &timer;
  // Fifty frames make one second on the fixture's clock, which is when the tick showing 00:00:01
  // would come.
  stopper.atFrame = engine::Time::FrameCount() + 50;
  StepSeconds(2);
  EXPECT_EQ(seen, (Lines{"start", "00:00:02"}));
}

TEST_F(VexoTimerTest, DeactivatingTheCountdownStopsItAndRemovesEveryListener) {
  auto& go = engine::GameObject::Create("Countdown");
  auto& countdown = go.AddComponent<VexoObjectTImer>();
  int completions = 0, ticks = 0;
  // Subscriptions must come before Init, which raises the first tick itself.
  countdown.handleCompleteTimer.Subscribe([&] { ++completions; });
  countdown.handleTick.Subscribe([&](DateTime) { ++ticks; });
  countdown.Init(2);
  EXPECT_EQ(ticks, 1);
  EXPECT_EQ(countdown.Seconds(), 1);
  go.SetActive(false);
  EXPECT_EQ(countdown.handleTick.Count() + countdown.handleStartTimer.Count() + countdown.handleCompleteTimer.Count(), 0u);
  // Activating the object again must neither restore the listeners nor resume the count, so both
  // counters keep their values.
  go.SetActive(true);
  StepSeconds(3);
  EXPECT_EQ(completions, 0);
  EXPECT_EQ(ticks, 1);
}

TEST_F(VexoTimerTest, AnOwnerThatGoesTakesItsCountdownWithIt) {
  {
    // The inner block destroys the timer while the world lives on, and the step after it lets the
    // countdown's object go.
    VexoTimer timer;
    timer.StartTimer(10);
  }
  Step();
  EXPECT_EQ(TimerObjects(), 0u);
}

// An owner kept by a component goes with the world, while its countdown may be destroyed first.
struct TimerHolder : engine::Component {
  VexoTimer timer;
  void OnStart() override { timer.StartTimer(10); }
};

TEST_F(VexoTimerTest, AnOwnerInsideAComponentEndsWithTheWorld) {
  engine::GameObject::Create("Holder").AddComponent<TimerHolder>();
  Step(3);
  EXPECT_EQ(TimerObjects(), 1u);
  // Called by hand so that the world ends inside the test body. GoogleTest calls it again
  // afterwards, so a second call must be harmless. Getting past this line is the whole check.
  TearDown();
  SUCCEED();
}

}  // namespace
}  // namespace vexo
