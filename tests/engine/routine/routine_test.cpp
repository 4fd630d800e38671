/*
 * Runs coroutine routines on a host component and checks at which frame and phase each one starts,
 * resumes and ends. The routines write lines to a journal, usually with the probe's "frame:phase"
 * text, and the tests step the world and compare the whole list, so order counts as much as
 * content. Starting a routine runs it up to its first wait inside the call; the scheduler does the
 * rest during Step. Later tests cover how routines end, by handle, by host, by exception or from
 * inside, and how their memory goes back to a pool and is taken again.
 */
#include "engine/routine/routine.hpp"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/assets/resource_request.hpp"
#include "engine/core/game_object.hpp"
#include "engine/routine/routine_scheduler.hpp"
#include "tests/engine/routine/frame_probe.hpp"
#include "tests/support/engine_fixture.hpp"

namespace engine::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

class Host : public Component {};

class Routines : public EngineFixture {
 protected:
  Routines() : probe(GetWorld()) {
    // Asked for only after the probe has been built and has added its hooks, so that a routine
    // resumed in a phase finds that phase's name already set.
    GetWorld().GetService<RoutineScheduler>();
    host = &GameObject::Create("Host").AddComponent<Host>();
  }
  FrameProbe probe;
  Journal j;
  Host* host = nullptr;
};

enum class Wait { Null, NextFrame, EndOfFrame, FixedUpdate, Seconds, SecondsBetweenFrames };

// The journal and the probe are held by reference and used again after the wait, so both must
// outlive the routine's frame.
Routine WaitOnce(Wait wait, Journal& j, const FrameProbe& probe) {
  j.Add("first step at " + probe.Where());
  switch (wait) {
    case Wait::Null: co_yield nullptr; break;
    case Wait::NextFrame: co_yield WaitNextFrame{}; break;
    case Wait::EndOfFrame: co_yield WaitForEndOfFrame{}; break;
    case Wait::FixedUpdate: co_yield WaitForFixedUpdate{}; break;
    case Wait::Seconds: co_yield WaitForSeconds{0.1f}; break;
    case Wait::SecondsBetweenFrames: co_yield WaitForSeconds{0.045f}; break;
  }
  j.Add(probe.Where());
}

TEST_F(Routines, TheFirstStepRunsAtOnceAndEachWaitResumesAtItsPoint) {
  // A frame lasts 0.02 s, so the wait of 0.1 s ends at frame 5.
  const std::vector<std::pair<Wait, std::string>> cases{
      {Wait::Null, "1:UpdateEnd"},           {Wait::NextFrame, "1:UpdateEnd"},
      {Wait::EndOfFrame, "1:EndOfFrame"},    {Wait::FixedUpdate, "1:FixedStepEnd"},
      {Wait::Seconds, "5:UpdateEnd"},
      // 0.045 s lies between frames 2 (0.04 s) and 3 (0.06 s): the first frame past it, never one early.
      {Wait::SecondsBetweenFrames, "3:UpdateEnd"},
  };
  for (const auto& [wait, expected] : cases) {
    // GameObject::Create names no world, so the fixture's world is taken down before a local one
    // is made. This runs in each round and once more when the test ends, so it has to bear
    // repetition.
    EngineFixture::TearDown();
    Journal local;
    World world;
    FrameProbe p(world);
    auto& h = GameObject::Create("Host").AddComponent<Host>();
    RoutineHandle handle = StartRoutine(h, WaitOnce(wait, local, p));
    EXPECT_THAT(local.lines, ElementsAre("first step at 0:Outside"));
    EXPECT_TRUE(IsRoutineRunning(handle));
    // Six steps go one past the longest wait, so a routine that resumed late or twice would show
    // in the journal.
    for (int i = 0; i < 6; ++i) world.Step(dt);
    EXPECT_THAT(local.lines, ElementsAre("first step at 0:Outside", expected)) << static_cast<int>(wait);
    EXPECT_FALSE(IsRoutineRunning(handle));
  }
}

// Writes a line after each resume and then waits again at once, so the second wait is made while
// the scheduler is still in the phase that resumed the first.
Routine Repeat(Wait wait, int times, Journal& j, const FrameProbe& probe) {
  for (int i = 0; i < times; ++i) {
    if (wait == Wait::EndOfFrame) co_yield WaitForEndOfFrame{};
    else if (wait == Wait::FixedUpdate) co_yield WaitForFixedUpdate{};
    else co_yield nullptr;
    j.Add(probe.Where());
  }
}

TEST_F(Routines, AWaitMadeWhileResumingBelongsToTheNextFrame) {
  StartRoutine(*host, Repeat(Wait::Null, 2, j, probe));
  StartRoutine(*host, Repeat(Wait::EndOfFrame, 2, j, probe));
  StartRoutine(*host, Repeat(Wait::FixedUpdate, 2, j, probe));
  // One step more than the two waits need. Within a frame the lines follow the phases and not the
  // order of starting: the fixed-step routine is started last and writes first.
  Step(3);
  EXPECT_THAT(j.lines, ElementsAre("1:FixedStepEnd", "1:UpdateEnd", "1:EndOfFrame", "2:FixedStepEnd", "2:UpdateEnd",
                                   "2:EndOfFrame"));
}

TEST_F(Routines, TimeScaleZeroFreezesSecondsAndPhysicsWaitsButNotFrames) {
  Time::SetTimeScale(0);
  StartRoutine(*host, WaitOnce(Wait::Seconds, j, probe));
  StartRoutine(*host, WaitOnce(Wait::FixedUpdate, j, probe));
  StartRoutine(*host, WaitOnce(Wait::Null, j, probe));
  // Drops the three "first step" lines, which were written inside StartRoutine.
  j.Clear();
  Step(10);
  EXPECT_THAT(j.lines, ElementsAre("1:UpdateEnd"));
  Time::SetTimeScale(1);
  Step(5);
  // Scaled time did not move in frames 1 to 10. Frame 11 runs a fixed step again, and the wait of
  // 0.1 s needs five moving frames, 11 to 15.
  EXPECT_THAT(j.lines, ElementsAre("1:UpdateEnd", "11:FixedStepEnd", "15:UpdateEnd"));
}

Routine Inner(Journal& j, const FrameProbe& probe) {
  j.Add("inner starts " + probe.Where());
  co_yield nullptr;
  co_yield nullptr;
  j.Add("inner ends " + probe.Where());
}

Routine Outer(Journal& j, const FrameProbe& probe) {
  j.Add("outer starts");
  co_yield Inner(j, probe);
  j.Add("outer goes on " + probe.Where());
  // Making the routine object runs none of its body. It is made at 2:UpdateEnd but writes "inner
  // starts" at 2:EndOfFrame, when it is yielded.
  Routine done = Inner(j, probe);
  co_yield WaitForEndOfFrame{};
  co_yield done;
  j.Add("outer ends " + probe.Where());
}

TEST_F(Routines, ANestedRoutineRunsToItsEndBeforeTheOuterGoesOn) {
  StartRoutine(*host, Outer(j, probe));
  Step(6);
  // The outer routine goes on in the same phase in which the inner one ends, with no extra frame
  // between them: both write 2:UpdateEnd, and later both write 4:UpdateEnd.
  EXPECT_THAT(j.lines, ElementsAre("outer starts", "inner starts 0:Outside", "inner ends 2:UpdateEnd",
                                   "outer goes on 2:UpdateEnd", "inner starts 2:EndOfFrame", "inner ends 4:UpdateEnd",
                                   "outer ends 4:UpdateEnd"));
}

// The name is taken by value because the coroutine frame outlives the call; a reference to the
// caller's temporary string would dangle after the first wait.
Routine Ticker(std::string name, Journal& j) {
  for (;;) {
    co_yield nullptr;
    j.Add(name);
  }
}

TEST_F(Routines, StoppingEndsOnlyTheSequenceNamed) {
  RoutineHandle a = StartRoutine(*host, Ticker("a", j));
  Routine bObject = Ticker("b", j);
  StartRoutine(*host, bObject);
  StartRoutine(*host, Ticker("c", j));
  Step();
  StopRoutine(a);
  StopRoutine(*host, Ticker("b", j));  // another object from the same function: stops nothing
  Step();
  StopRoutine(*host, bObject);
  Step();
  // By steps: a, b, c; then b, c once a is stopped by its handle; then c alone once b is stopped
  // by its routine object.
  EXPECT_THAT(j.lines, ElementsAre("a", "b", "c", "b", "c", "c"));
  StopAllRoutines(*host);
  Step();
  EXPECT_EQ(j.lines.size(), 6u);
  EXPECT_EQ(GetWorld().GetService<RoutineScheduler>().RunningCount(), 0u);
}

struct SetOnDestroy {
  bool* flag;
  ~SetOnDestroy() { *flag = true; }
};

// The loop has no exit, so the guard's destructor can run only when the suspended frame itself is
// destroyed. That makes the flag a proof that the frame was freed and not merely left unresumed.
Routine HoldsALocal(bool* destroyed, Journal& j) {
  SetOnDestroy guard{destroyed};
  for (;;) {
    co_yield WaitForSeconds{0.02f};
    j.Add("tick");
  }
}

TEST_F(Routines, ARoutineEndsWithItsHostsDeactivationOrDestruction) {
  auto& parent = GameObject::Create("Parent");
  auto& child = GameObject::Create("Child");
  child.GetTransform().SetParent(&parent.GetTransform());
  auto& a = child.AddComponent<Host>();
  auto& b = GameObject::Create("B").AddComponent<Host>();
  bool aFreed = false, bFreed = false;
  StartRoutine(a, HoldsALocal(&aFreed, j));
  StartRoutine(b, HoldsALocal(&bFreed, j));
  Step();
  parent.SetActive(false);  // the host leaves the active hierarchy with its parent
  // Checked without a step: deactivation frees the frame at once. Destroy below gets a step first,
  // and b still ticks during it.
  EXPECT_TRUE(aFreed);
  Destroy(b.GetGameObject());
  Step();
  EXPECT_TRUE(bFreed);
  // Activating the parent again must not revive the ended routine, so three more steps add no
  // tick.
  parent.SetActive(true);
  Step(3);
  EXPECT_THAT(j.lines, ElementsAre("tick", "tick", "tick"));  // frame 1 both, frame 2 only b
}

// Sequences and frames of ended routines are handed to the next ones: a reused one starts clean (its
// wait, its host, its stack), and routines started again and again take no more blocks.
TEST_F(Routines, ARoutineStartedAfterOthersEndedReusesTheirPlaceAndStartsClean) {
  Host* other = &GameObject::Create("Other").AddComponent<Host>();
  StartRoutine(*host, WaitOnce(Wait::Seconds, j, probe));
  StartRoutine(*other, Outer(j, probe));  // a nested one: a deeper stack
  host->GetGameObject().SetActive(false);  // ends the first mid-wait
  host->GetGameObject().SetActive(true);
  Step(6);
  std::vector<size_t> waiting;
  for (int round = 0; round < 3; ++round) {
    j.lines.clear();
    const int frame = GetWorld().Time().frameCount;
    RoutineHandle next = StartRoutine(*other, WaitOnce(Wait::NextFrame, j, probe));
    RoutineHandle ticker = StartRoutine(*host, Ticker("t", j));
    Step();
    // Only the frame number is compared for the first line, since the probe still holds the phase
    // in which the last Step finished.
    EXPECT_THAT(j.lines, ElementsAre(::testing::StartsWith("first step at " + std::to_string(frame) + ":"),
                                     std::to_string(frame + 1) + ":UpdateEnd", "t"))
        << round;
    EXPECT_FALSE(IsRoutineRunning(next));
    Destroy(other->GetGameObject());
    Step();
    EXPECT_TRUE(IsRoutineRunning(ticker));
    StopAllRoutines(*host);
    EXPECT_FALSE(IsRoutineRunning(ticker));
    EXPECT_EQ(GetWorld().GetService<RoutineScheduler>().RunningCount(), 0u);
    other = &GameObject::Create("Other").AddComponent<Host>();
    // Counted with no routine running, so equal counts over the rounds mean that each round gave
    // back as many blocks as it took.
    waiting.push_back(detail::BlockPool::Waiting());
  }
  EXPECT_EQ(waiting[1], waiting[0]);
  EXPECT_EQ(waiting[2], waiting[0]);
}

// Room reserved for routines like a sample: at least that many frames and owners wait in the pool,
// a smaller reservation makes nothing more, and starting that many takes them all from the pool.
TEST_F(Routines, ReservedRoomIsWhatRoutinesLikeTheSampleTakeWhenStarted) {
  Routine sample = Ticker("sample", j);
  ReserveRoutines(sample, 8);
  // The pool keeps blocks by size, so the frame size is read from the sample's own promise; the
  // owners are counted under the smallest class asked for here.
  const size_t frameBytes = sample.Frame()->handle.promise().frameBytes;
  ASSERT_GT(frameBytes, 0u);
  EXPECT_GE(detail::BlockPool::Waiting(frameBytes), 8u);
  EXPECT_GE(detail::BlockPool::Waiting(detail::BlockPool::kSizeClass), 8u);
  const size_t reserved = detail::BlockPool::Waiting();
  ReserveRoutines(sample, 4);
  ReserveRoutines(Routine(), 100);  // no sample, nothing to reserve
  EXPECT_EQ(detail::BlockPool::Waiting(), reserved);

  std::vector<RoutineHandle> started;
  for (int i = 0; i < 8; ++i) started.push_back(StartRoutine(*host, Ticker("t", j)));
  // Eight routines at two blocks each.
  EXPECT_EQ(detail::BlockPool::Waiting(), reserved - 16) << "each took its frame and its owner from the room";
  Step();
  EXPECT_EQ(j.lines.size(), 8u) << "the sample itself never runs";
  StopAllRoutines(*host);
}

Routine Throws(Journal& j) {
  j.Add("before");
  co_yield nullptr;
  // Thrown after the first wait, so the exception comes up while the scheduler resumes the routine
  // and not inside StartRoutine.
  throw std::runtime_error("watering can broke");
}

TEST_F(Routines, AnExceptionEndsThatRoutineAloneAndIsLogged) {
  RoutineHandle bad = StartRoutine(*host, Throws(j));
  StartRoutine(*host, Ticker("other", j));
  Step(3);
  EXPECT_FALSE(IsRoutineRunning(bad));
  EXPECT_THAT(j.lines, ElementsAre("before", "other", "other", "other"));
  EXPECT_EQ(LogCapture().Count(LogType::Exception, "watering can broke"), 1u);
}

// The shared pointer is a by-value parameter, so the coroutine frame keeps the operation alive
// while it waits.
Routine WaitLoad(std::shared_ptr<AsyncOperation> op, Journal& j, const FrameProbe& probe) {
  co_yield op;
  j.Add("loaded " + probe.Where());
}

TEST_F(Routines, AYieldedLoadResumesAfterTheUpdateOfTheFrameItCompletes) {
  Scenes().SetBuildList({{"Farm", "Assets/Scenes/Farm.scene", [](Scene) {}}});
  StartRoutine(*host, WaitLoad(Scenes().LoadSceneAsync("Farm"), j, probe));
  Step(3);
  EXPECT_THAT(j.lines, ElementsAre("loaded 1:UpdateEnd"));
}

TEST_F(Routines, AYieldedOperationWaitsUntilItIsDone) {
  auto op = std::make_shared<AsyncOperation>();
  StartRoutine(*host, WaitLoad(op, j, probe));
  Step(3);
  EXPECT_THAT(j.lines, IsEmpty()) << "resumed before the operation was done";
  // Completed between frames 3 and 4, so the routine resumes at the end of the update of frame 4.
  op->Complete();
  Step();
  EXPECT_THAT(j.lines, ElementsAre("loaded 4:UpdateEnd"));
}

struct Seeds : Asset {};

Routine LoadThenLog(Journal& j, const FrameProbe& probe) {
  auto request = LoadResourceAsync<Seeds>("Seeds");
  co_yield request;
  j.Add(std::string(request->Get<Seeds>() ? "seeds " : "none ") + probe.Where());
}

TEST_F(Routines, AYieldedResourceRequestResumesAfterTheUpdateOfTheNextFrame) {
  Resources::Reset();
  Resources::Register("Seeds", std::make_shared<Seeds>());
  StartRoutine(*host, LoadThenLog(j, probe));
  Step(3);
  Resources::Reset();
  EXPECT_THAT(j.lines, ElementsAre("seeds 1:UpdateEnd"));
}

Routine StopsItself(Component* self, Journal& j) {
  co_yield nullptr;
  j.Add("stopping");
  // Stops the routine whose body is running. It still reaches the next co_yield and is not resumed
  // after it, so "never" stays out of the journal.
  StopAllRoutines(*self);
  co_yield nullptr;
  j.Add("never");
}

TEST_F(Routines, StartingOnAnInactiveHostAndStoppingFromInside) {
  host->GetGameObject().SetActive(false);
  // A refused start gives a handle that tests false, and the reason goes to the log.
  EXPECT_FALSE(StartRoutine(*host, Ticker("x", j)));
  EXPECT_TRUE(LogCapture().Contains(LogType::Error, "inactive"));
  host->GetGameObject().SetActive(true);
  Routine r = StopsItself(host, j);
  RoutineHandle h = StartRoutine(*host, r);
  EXPECT_FALSE(StartRoutine(*host, r));  // the same object runs once at a time
  Step(3);
  EXPECT_FALSE(IsRoutineRunning(h));
  EXPECT_THAT(j.lines, ElementsAre("stopping"));
}

}  // namespace
}  // namespace engine::testing
