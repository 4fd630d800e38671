/*
 * Checks coroutine tasks against the frame loop: when each kind of wait resumes, how results,
 * failures and cancellation reach an awaiting task, and what becomes of tasks whose handle, owner
 * or world goes away. Small coroutines write to a journal after a wait, often the probe's frame
 * and phase, such as "1:UpdateBegin"; tests call Step to pass frames and compare the lines. A task
 * runs inside the call that starts it up to its first real wait, so some lines appear at frame 0,
 * before a Step.
 */
#include "engine/task/task.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/game_object.hpp"
#include "engine/routine/block_pool.hpp"
#include "engine/task/task_scheduler.hpp"
#include "tests/engine/routine/frame_probe.hpp"
#include "tests/support/engine_fixture.hpp"

namespace engine::testing {
namespace {

using ::testing::ElementsAre;
using namespace std::chrono_literals;

class Tasks : public EngineFixture {
 protected:
  Tasks() : probe(GetWorld()) { GetWorld().GetService<TaskScheduler>(); }
  void TearDown() override {
    // The handler may hold references to locals of a test body that has already returned, so it is
    // cleared before the base teardown, which drops the tasks still waiting.
    SetUnobservedTaskHandler(nullptr);
    EngineFixture::TearDown();
  }
  FrameProbe probe;
  Journal j;
};

enum class Wait {
  Yield, NextFrame, YieldFixed, YieldLate, DelayFrame3, DelayFixedSteps2, Delay100ms, Delay100msUnscaled, Delay45ms, Delay45msUnscaled
};

Task<> WaitOnce(Wait wait, Journal& j, const FrameProbe& probe) {
  switch (wait) {
    case Wait::Yield: co_await Yield(); break;
    case Wait::NextFrame: co_await NextFrame(); break;
    case Wait::YieldFixed: co_await Yield(Timing::FixedStep); break;
    case Wait::YieldLate: co_await Yield(Timing::LateUpdate); break;
    case Wait::DelayFrame3: co_await DelayFrame(3); break;
    case Wait::DelayFixedSteps2: co_await DelayFrame(2, Timing::FixedStep); break;
    case Wait::Delay100ms: co_await Delay(100ms); break;
    case Wait::Delay100msUnscaled: co_await Delay(100ms, DelayType::Unscaled); break;
    case Wait::Delay45ms: co_await Delay(45ms); break;
    case Wait::Delay45msUnscaled: co_await Delay(45ms, DelayType::Unscaled); break;
  }
  j.Add(probe.Where());
}

TEST_F(Tasks, EachAwaiterResumesAtItsTiming) {
  // A frame is 20 ms and each task starts at frame 0, so 100 ms is reached exactly in frame 5 (5 x
  // 20).
  const std::vector<std::pair<Wait, std::string>> cases{
      {Wait::Yield, "1:UpdateBegin"},          {Wait::NextFrame, "1:UpdateBegin"},
      {Wait::YieldFixed, "1:FixedStepBegin"},  {Wait::YieldLate, "1:LateUpdateEnd"},
      {Wait::DelayFrame3, "3:UpdateBegin"},    {Wait::DelayFixedSteps2, "2:FixedStepBegin"},
      {Wait::Delay100ms, "5:UpdateBegin"},     {Wait::Delay100msUnscaled, "5:UpdateBegin"},
      // 45 ms lies between frames 2 (40 ms) and 3 (60 ms): the first frame past it, never one early.
      {Wait::Delay45ms, "3:UpdateBegin"},      {Wait::Delay45msUnscaled, "3:UpdateBegin"},
  };
  for (const auto& [wait, expected] : cases) {
    // Ends the fixture's world before this case makes its own, whose frames count from 0 again.
    // The call is repeated for each case and once more by Tasks::TearDown, so it has to bear being
    // called when that world is already gone.
    EngineFixture::TearDown();
    Journal local;
    World world;
    FrameProbe p(world);
    world.GetService<TaskScheduler>();
    auto task = WaitOnce(wait, local, p);
    EXPECT_FALSE(task.IsCompleted());
    for (int i = 0; i < 6; ++i) world.Step(dt);
    EXPECT_THAT(local.lines, ElementsAre(expected)) << static_cast<int>(wait);
    EXPECT_TRUE(task.IsSucceeded());
  }
}

Task<> YieldThrice(Timing timing, Journal& j, const FrameProbe& probe) {
  for (int i = 0; i < 3; ++i) {
    co_await Yield(timing);
    j.Add(probe.Where());
  }
}

// A task started again and again (a pad's one-frame wait) takes the blocks the last one gave back.
TEST_F(Tasks, AFinishedTasksFrameAndStateAreTakenByTheNextOne) {
  // ASSERT_TRUE returns from the enclosing function, so the lambda must return void, and a failure
  // leaves the lambda but not the test. The handle t dies with each call, which lets the shared
  // state go back to the pool.
  const auto oneWait = [&] {
    Task<> t = WaitOnce(Wait::NextFrame, j, probe);
    Step(2);
    ASSERT_TRUE(t.IsSucceeded());
  };
  oneWait();  // its blocks now wait in the pool
  const size_t waiting = detail::BlockPool::Waiting();
  ASSERT_GE(waiting, 2u) << "the frame and the state went back";
  {
    Task<> t = WaitOnce(Wait::NextFrame, j, probe);
    EXPECT_EQ(detail::BlockPool::Waiting(), waiting - 2) << "both taken again while the task waits";
    Step(2);
    EXPECT_TRUE(t.IsSucceeded());
  }
  EXPECT_EQ(detail::BlockPool::Waiting(), waiting);
  EXPECT_EQ(j.lines.size(), 2u);
}

TEST_F(Tasks, AWaitMadeDuringAPassBelongsToTheNextFrame) {
  auto update = YieldThrice(Timing::Update, j, probe);
  auto late = YieldThrice(Timing::LateUpdate, j, probe);
  Step(4);
  // A wait made while a pass runs must not be served by that same pass; otherwise the three Update
  // lines would all read frame 1.
  EXPECT_THAT(j.lines, ElementsAre("1:UpdateBegin", "1:LateUpdateEnd", "2:UpdateBegin", "2:LateUpdateEnd",
                                   "3:UpdateBegin", "3:LateUpdateEnd"));
}

// Started before the update phase of a frame: Yield goes on in that frame, NextFrame in the next one.
TEST_F(Tasks, YieldTakesThisFramesTimingAndNextFrameALaterOne) {
  std::vector<Task<>> tasks;
  GetWorld().AddPhaseHook(FramePhase::SceneOperations, [&] {
    if (Time::FrameCount() != 2) return;
    tasks.push_back(WaitOnce(Wait::Yield, j, probe));
    tasks.push_back(WaitOnce(Wait::NextFrame, j, probe));
  });
  Step(4);
  EXPECT_THAT(j.lines, ElementsAre("2:UpdateBegin", "3:UpdateBegin"));
}

TEST_F(Tasks, TimeScaleZeroFreezesScaledWaitsOnly) {
  Time::SetTimeScale(0);
  auto scaled = WaitOnce(Wait::Delay100ms, j, probe);
  auto unscaled = WaitOnce(Wait::Delay100msUnscaled, j, probe);
  auto frames = WaitOnce(Wait::DelayFrame3, j, probe);
  auto fixed = WaitOnce(Wait::YieldFixed, j, probe);  // no physics steps at time scale 0
  Step(20);
  EXPECT_THAT(j.lines, ElementsAre("3:UpdateBegin", "5:UpdateBegin"));
  EXPECT_FALSE(scaled.IsCompleted());
  EXPECT_FALSE(fixed.IsCompleted());
  Time::SetTimeScale(1);
  Step(5);
  // Frames 1 to 20 brought the scaled wait no nearer to its end. Frames 21 to 25 then add 5 x 20
  // ms, its full 100 ms, while the fixed wait needs just one physics step, in frame 21.
  EXPECT_THAT(j.lines, ElementsAre("3:UpdateBegin", "5:UpdateBegin", "21:FixedStepBegin", "25:UpdateBegin"));
}

Task<int> Twice(int x, int frames) {
  // With 0 frames this doesn't suspend, so the body runs to its end inside the call and the task
  // comes back finished or already failed.
  co_await DelayFrame(frames);
  if (x < 0) throw std::invalid_argument("negative input");
  co_return x * 2;
}

Task<> Sum(Journal& j, const FrameProbe& probe) {
  int done = co_await Twice(1, 0);  // already finished: goes on at once
  j.Add("ready " + std::to_string(done) + " at " + probe.Where());
  int later = co_await Twice(5, 2);
  j.Add("later " + std::to_string(later) + " at " + probe.Where());
  try {
    co_await Twice(-1, 1);
  } catch (const std::invalid_argument& e) {
    j.Add(std::string("caught ") + e.what() + " at " + probe.Where());
  }
}

TEST_F(Tasks, AwaitingATaskGivesItsResultOrRethrowsItsFailure) {
  auto t = Sum(j, probe);
  EXPECT_THAT(j.lines, ElementsAre("ready 2 at 0:Outside"));
  Step(3);
  // Twice(5, 2) starts in frame 0 and ends in frame 2; Twice(-1, 1) starts there and fails in
  // frame 3. Sum goes on in the same pass in which its child ends, with no frame in between.
  EXPECT_THAT(j.lines, ElementsAre("ready 2 at 0:Outside", "later 10 at 2:UpdateBegin",
                                   "caught negative input at 3:UpdateBegin"));
  EXPECT_TRUE(t.IsSucceeded());
  EXPECT_EQ(LoggedProblems(), "");
}

TEST_F(Tasks, ResultOfAFinishedTaskAndErrorsBeforeThat) {
  auto ok = Twice(4, 1);
  EXPECT_THROW(ok.Result(), std::logic_error);
  Step();
  EXPECT_EQ(ok.Result(), 8);
  auto bad = Twice(-1, 0);
  EXPECT_TRUE(bad.IsFaulted());
  // std::invalid_argument derives from std::logic_error, so testing for the derived type is what
  // tells the task's own failure from the error for an unfinished task.
  EXPECT_THROW(bad.Result(), std::invalid_argument);
  Task<int> empty;
  EXPECT_THROW(empty.IsCompleted(), std::logic_error);
}

Task<> Until(std::function<bool()> condition, bool until, Journal& j, const FrameProbe& probe) {
  if (until) co_await WaitUntil(std::move(condition));
  else co_await WaitWhile(std::move(condition));
  j.Add(probe.Where());
}

TEST_F(Tasks, WaitUntilAndWhileAreTestedAtOnceAndEveryFrame) {
  bool flag = true;
  int tests = 0;
  auto now = Until([&] { return flag; }, true, j, probe);
  EXPECT_THAT(j.lines, ElementsAre("0:Outside"));
  auto whileSet = Until([&] { ++tests; return flag; }, false, j, probe);
  Step(2);
  EXPECT_EQ(tests, 3);  // at once, then frames 1 and 2
  flag = false;
  Step();
  EXPECT_THAT(j.lines, ElementsAre("0:Outside", "3:UpdateBegin"));
}

TEST_F(Tasks, AThrowingConditionFailsTheTask) {
  // The exception comes out of the co_await inside Until, so the journal line after it is never
  // written.
  auto t = Until([] { return Time::FrameCount() == 2 ? throw std::runtime_error("sensor broke") : false; }, true, j, probe);
  Step(3);
  ASSERT_TRUE(t.IsFaulted());
  EXPECT_THROW(t.Result(), std::runtime_error);
  EXPECT_TRUE(j.lines.empty());
}

// Takes the task, not the source: a source kept only by its own awaiter could never be dropped.
Task<std::string> AwaitSource(Task<std::string> task) { co_return co_await std::move(task); }

TEST_F(Tasks, CompletionSourceFinishesItsAwaiters) {
  TaskCompletionSource<std::string> ok;
  auto a = AwaitSource(ok.GetTask());
  EXPECT_FALSE(a.IsCompleted());
  ok.SetResult("done");
  EXPECT_EQ(a.Result(), "done");  // the awaiter went on inside SetResult
  EXPECT_FALSE(ok.TrySetResult("again"));
  EXPECT_THROW(ok.SetResult("again"), std::logic_error);

  TaskCompletionSource<std::string> failing;
  auto b = AwaitSource(failing.GetTask());
  failing.SetException(std::make_exception_ptr(std::out_of_range("no such packet")));
  EXPECT_THROW(b.Result(), std::out_of_range);

  // Declared outside the block so that it outlives the source. Destroying an unfinished source
  // cancels its task, and the cancellation passes through AwaitSource, which ends as canceled and
  // not as failed.
  Task<std::string> c;
  {
    TaskCompletionSource<std::string> dropped;
    c = AwaitSource(dropped.GetTask());
  }
  EXPECT_TRUE(c.IsCanceled());
  EXPECT_THROW(c.Result(), TaskCanceledError);
}

Task<> FailAfter(int frames, std::string message) {
  co_await DelayFrame(frames);
  throw std::runtime_error(message);
}

TEST_F(Tasks, UnobservedFailuresReachTheLogAndNothingElseDoes) {
  FailAfter(1, "forgotten later").Forget();
  FailAfter(0, "forgotten at once").Forget();
  (void)FailAfter(1, "handle dropped");
  auto awaited = FailAfter(1, "kept and read");
  TaskCompletionSource<> canceled;
  canceled.GetTask().Forget();
  canceled.SetCanceled();
  Step(2);
  EXPECT_THROW(awaited.Result(), std::runtime_error);
  // Counts the two forgotten tasks and the dropped handle. The kept task is read through Result
  // and the canceled one is no failure, so neither is logged.
  EXPECT_EQ(LogCapture().Count(LogType::Exception), 3u) << LoggedProblems();
  for (const char* m : {"forgotten later", "forgotten at once", "handle dropped"})
    EXPECT_TRUE(LogCapture().Contains(LogType::Exception, m)) << m;
}

TEST_F(Tasks, TheUnobservedHandlerCanBeReplaced) {
  std::vector<std::string> seen;
  // A handler set here takes the place of the log entry, so the exception count stays 0. It gets
  // an exception_ptr, which has to be rethrown to read the message.
  SetUnobservedTaskHandler([&](std::exception_ptr e) {
    try {
      std::rethrow_exception(e);
    } catch (const std::exception& ex) {
      seen.push_back(ex.what());
    }
  });
  FailAfter(1, "to the handler").Forget();
  Step();
  EXPECT_THAT(seen, ElementsAre("to the handler"));
  EXPECT_EQ(LogCapture().Count(LogType::Exception), 0u);
}

// ---- owners ----

class Worker : public Component {
 public:
  explicit Worker(Journal& j) : _journal(j) {}
  // Writes to the component after each wait: resumed after its destruction, ASan would see it.
  Task<> Count(int frames) {
    for (int i = 0; i < frames; ++i) {
      co_await NextFrame();
      ++_count;
      _journal.Add("count " + std::to_string(_count));
    }
  }
  Task<> WaitReady() {
    co_await WaitUntil([this] { return _ready; });  // reads the component each frame
    _journal.Add("ready");
  }
  int _count = 0;
  bool _ready = false;

 private:
  Journal& _journal;
};

// Takes the child by value so that its handle lives in this coroutine's frame. Cancellation
// arrives as an exception; caught here, it leaves the parent succeeded.
Task<> AwaitChild(Task<> child, Journal& j) {
  try {
    co_await std::move(child);
    j.Add("child finished");
  } catch (const TaskCanceledError&) {
    j.Add("child canceled");
  }
}

TEST_F(Tasks, ATaskBoundToADestroyedOwnerIsDroppedSilently) {
  auto& go = GameObject::Create("Worker");
  auto& w = go.AddComponent<Worker>(j);
  auto counting = w.Count(10).BindTo(w);
  w.Count(10).BindTo(w).Forget();
  // Nothing in this test sets _ready, so the wait can end only through its owner's destruction.
  auto waiting = w.WaitReady().BindTo(w);
  auto parent = AwaitChild(w.Count(10).BindTo(w), j);
  Step(2);
  Destroy(go);  // at the end of this frame
  // Two of these frames follow the destruction: a counting task still alive then would write
  // "count 10".
  Step(3);
  // Three counting tasks share the counter; the object goes at the end of frame 3.
  EXPECT_THAT(j.lines, ElementsAre("count 1", "count 2", "count 3", "count 4", "count 5", "count 6", "count 7",
                                   "count 8", "count 9", "child canceled"));
  EXPECT_TRUE(counting.IsCanceled());
  EXPECT_TRUE(waiting.IsCanceled());
  EXPECT_TRUE(parent.IsSucceeded());
  EXPECT_EQ(LoggedProblems(), "");
  // Dropped tasks must also leave the scheduler's list, or it would go on holding waits for tasks
  // that are gone.
  EXPECT_EQ(GetWorld().GetService<TaskScheduler>().WaitingCount(Timing::Update), 0u);
}

struct SetOnDestroy {
  bool* flag;
  ~SetOnDestroy() { *flag = true; }
};

Task<> HoldsALocal(bool* destroyed) {
  SetOnDestroy guard{destroyed};
  // Far longer than the test runs, so guard's destructor runs only when the suspended frame itself
  // is destroyed.
  co_await DelayFrame(100);
}

TEST_F(Tasks, TheWorldsEndDropsWaitingTasksAndFreesTheirFrames) {
  bool destroyed = false;
  auto t = HoldsALocal(&destroyed);
  Step();
  EngineFixture::TearDown();
  EXPECT_TRUE(destroyed);
  EXPECT_TRUE(t.IsCanceled());
}

Task<> AwaitLoad(std::shared_ptr<AsyncOperation> op, Journal& j, const FrameProbe& probe) {
  auto same = co_await op;
  j.Add(std::string(same == op ? "same " : "other ") + probe.Where());
}

TEST_F(Tasks, AwaitingAnOperationGoesOnWhenItCompletes) {
  Scenes().SetBuildList({{"Farm", "Assets/Scenes/Farm.scene", [](Scene) {}}});
  auto load = Scenes().LoadSceneAsync("Farm");
  auto t = AwaitLoad(load, j, probe);
  Step(2);
  auto done = AwaitLoad(load, j, probe);  // done already: at once
  // The first await resumes in the phase that completes the load; the second doesn't suspend.
  // Between Steps the probe still names the last phase it saw, hence "2:EndOfFrame" for a call
  // made after frame 2.
  EXPECT_THAT(j.lines, ElementsAre("same 1:SceneOperations", "same 2:EndOfFrame"));
}

}  // namespace
}  // namespace engine::testing
