/*
 * Tests the delayed callbacks, start and stop, and the one-at-a-time queue behind VexoCoroutine,
 * frame by frame. Each test goes through that static facade, advances the world with Step and
 * compares frame numbers or journal lines with the expected order. SetUp creates both the
 * coroutine and the queue singleton before a test body runs.
 */
#include <gtest/gtest.h>

#include "engine/core/time.hpp"
#include "sdk/foundation/vexo_coroutines.hpp"
#include "tests/support/engine_fixture.hpp"

namespace vexo {
namespace {

class VexoCoroutinesTest : public engine::testing::EngineFixture {
 protected:
  void SetUp() override {
    VexoSingleton<VexoCoroutines>::InstantiateSingleton(true);
    VexoSingleton<VexoCoroutineQueue>::InstantiateSingleton(true);
  }
};

TEST_F(VexoCoroutinesTest, WaitForSecondsFiresOnceOnTheFirstFrameThatReachesIt) {
  std::vector<int> frames;
  VexoCoroutine::WaitForSeconds(0.5f, [&] { frames.push_back(engine::Time::FrameCount()); });
  // Goes 15 frames past the expected one, so a callback that fired again on later frames would
  // show up as extra entries.
  Step(40);
  EXPECT_EQ(frames, std::vector<int>{25});  // 25 frames of 0.02 s
}

TEST_F(VexoCoroutinesTest, ScaledWaitNeverFiresAtTimeScaleZero) {
  int calls = 0;
  engine::Time::SetTimeScale(0);
  VexoCoroutine::WaitForSeconds(0.5f, [&] { ++calls; });
  VexoCoroutine::WaitForSecondsRandom(2, 2, [&] { ++calls; });
  // At 0.02 s a frame, 500 frames are 10 s of unscaled time, well beyond both waits, so only the
  // zero scale can hold the callbacks back.
  Step(500);
  EXPECT_EQ(calls, 0);
}

TEST_F(VexoCoroutinesTest, RandomWaitWithEqualBoundsIsThatWait) {
  std::vector<int> frames;
  VexoCoroutine::WaitForSecondsRandom(2, 2, [&] { frames.push_back(engine::Time::FrameCount()); });
  Step(120);
  // 2 s / 0.02 s per frame = frame 100.
  EXPECT_EQ(frames, std::vector<int>{100});
}

TEST_F(VexoCoroutinesTest, EndOfFrameAndFixedUpdateActions) {
  engine::testing::Journal j;
  GetWorld().AddPhaseHook(engine::FramePhase::UpdateEnd, [&] { j.Add("update"); });
  GetWorld().AddPhaseHook(engine::FramePhase::PhysicsSimulation, [&] { j.Add("physics"); });
  VexoCoroutine::WaitForEndOfFrame([&] { j.Add("end of frame"); });
  VexoCoroutine::WaitForFixedUpdate([&] { j.Add("after physics"); });
  Step();
  // The journal follows the phases of the frame, not the order of the requests: the end-of-frame
  // wait was asked for before the physics one and still comes last.
  EXPECT_EQ(j.lines, (std::vector<std::string>{"physics", "after physics", "update", "end of frame"}));
}

// Writes one line before its only yield and one after it, so the journal shows how far the routine
// got. The name is taken by value because a coroutine keeps its parameters in its frame; a
// reference to a temporary string would dangle by the time the routine resumes.
engine::Routine Steps(engine::testing::Journal& j, std::string name) {
  j.Add(name + " 1");
  co_yield nullptr;
  j.Add(name + " 2");
}

TEST_F(VexoCoroutinesTest, StopNeedsTheSameRoutineObject) {
  engine::testing::Journal j;
  engine::Routine started = Steps(j, "a");
  VexoCoroutine::Start(started);
  // "other 1" must not reach the journal either: calling Steps only makes the routine, and its
  // body waits until something starts it.
  VexoCoroutine::Stop(Steps(j, "other"));  // a different object
  Step();
  EXPECT_EQ(j.lines, (std::vector<std::string>{"a 1", "a 2"}));

  j.Clear();
  engine::Routine b = Steps(j, "b");
  VexoCoroutine::Start(b);
  // Start has already run b up to its yield, so "b 1" stands and the stop only prevents the second
  // half.
  VexoCoroutine::Stop(b);
  Step();
  EXPECT_EQ(j.lines, std::vector<std::string>{"b 1"});
}

TEST_F(VexoCoroutinesTest, QueueRunsRoutinesOneAfterAnother) {
  engine::testing::Journal j;
  VexoCoroutine::AddCoroutineToQueue(Steps(j, "first"));
  VexoCoroutine::AddCoroutineToQueue(Steps(j, "second"));
  Step(4);
  EXPECT_EQ(j.lines, (std::vector<std::string>{"first 1", "first 2", "second 1", "second 2"}));
  EXPECT_EQ(VexoSingleton<VexoCoroutineQueue>::Instance()->QueuedCount(), 0u);
}

// Yields once before it throws, so the failure comes in a later resume and not at the start of the
// routine.
engine::Routine Failing() {
  co_yield nullptr;
  throw std::runtime_error("queued routine failed");
}

TEST_F(VexoCoroutinesTest, AFailingQueuedRoutineIsLoggedAndTheQueueGoesOn) {
  engine::testing::Journal j;
  VexoCoroutine::AddCoroutineToQueue(Failing());
  VexoCoroutine::AddCoroutineToQueue(Steps(j, "next"));
  Step(5);
  EXPECT_EQ(LogCapture().Count(engine::LogType::Exception, "queued routine failed"), 1u);
  EXPECT_EQ(j.lines, (std::vector<std::string>{"next 1", "next 2"}));
}

TEST_F(VexoCoroutinesTest, FacadeAfterQuitThrowsInsteadOfTouchingNothing) {
  GetWorld().Quit();
  EXPECT_THROW(VexoCoroutine::WaitForSeconds(1, [] {}), engine::MissingReferenceError);
}

}  // namespace
}  // namespace vexo
