/*
 * Runs coroutine tasks that hop between worker threads and the main thread, and checks on which
 * thread and in which frame they go on. Work bound for the main thread is run as the test steps
 * frames, so a test starts a task, steps until it has completed and only then reads what it left
 * behind. Tasks write into locals of the test by reference or pointer, so those locals must
 * outlive them. The last two tests use a queue and a pool of their own, without the fixture.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "engine/task/task.hpp"
#include "engine/task/task_scheduler.hpp"
#include "tests/engine/routine/frame_probe.hpp"
#include "tests/support/engine_fixture.hpp"

namespace engine::testing {
namespace {

using ::testing::ElementsAre;

class ThreadHops : public EngineFixture {
 protected:
  ThreadHops() : probe(GetWorld()) { GetWorld().GetService<TaskScheduler>(); }
  void TearDown() override {
    // A test may have installed a handler that captures its locals by reference. Those are gone by
    // now, so the handler is removed before the base class tears the rest down.
    SetUnobservedTaskHandler(nullptr);
    EngineFixture::TearDown();
  }
  // Steps until the task has finished (workers need real time, not frames); at most `frames` frames.
  template <class T>
  void StepUntil(const Task<T>& task, int frames = 2000) {
    // Completion is checked before the step, so a finished task costs no frame. With the 1 ms
    // sleep, 2000 frames give the workers at least two seconds.
    for (int i = 0; i < frames && !task.IsCompleted(); ++i) {
      Step();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // A fatal assertion leaves only this helper; the calling test still goes on after it.
    ASSERT_TRUE(task.IsCompleted());
  }
  FrameProbe probe;
  Journal j;
  const std::thread::id main = std::this_thread::get_id();
};

// Plain fields suffice although two threads write them: the worker's part is written before the
// hop back, and the test reads them after completion.
struct Trip {
  std::thread::id worker;
  std::thread::id back;
  bool onWorkerThread = false;
  bool mainAfter = false;
  std::string where;
};

Task<> RoundTrip(Trip& trip, const FrameProbe& probe) {
  co_await SwitchToThreadPool();
  trip.worker = std::this_thread::get_id();
  trip.onWorkerThread = !MainThreadQueue::IsMainThread();
  co_await SwitchToMainThread();
  trip.back = std::this_thread::get_id();
  trip.mainAfter = MainThreadQueue::IsMainThread();
  trip.where = probe.Where();
}

TEST_F(ThreadHops, AHopFromAWorkerComesBackOnTheMainThreadAtUpdate) {
  Trip trip;
  auto t = RoundTrip(trip, probe);
  StepUntil(t);
  EXPECT_TRUE(t.IsSucceeded());
  EXPECT_NE(trip.worker, main);
  EXPECT_TRUE(trip.onWorkerThread);
  EXPECT_EQ(trip.back, main);
  EXPECT_TRUE(trip.mainAfter);
  // Only the phase is matched, not the frame number, which depends on how long the worker took.
  EXPECT_NE(trip.where.find(":UpdateBegin"), std::string::npos) << trip.where;
}

Task<> AlreadyOnMain(Journal& j) {
  co_await SwitchToMainThread();
  j.Add("went on at once");
}

TEST_F(ThreadHops, SwitchingToTheMainThreadFromItGoesOnAtOnce) {
  // No frame is stepped here, so the task must run to its end inside this call; an await that
  // suspended would leave it unfinished.
  auto t = AlreadyOnMain(j);
  EXPECT_TRUE(t.IsSucceeded());
  EXPECT_THAT(j.lines, ElementsAre("went on at once"));
}

Task<int> SumOnPool(std::thread::id main, std::atomic<bool>& ranOnWorker) {
  int r = co_await RunOnThreadPool([main, &ranOnWorker] {
    ranOnWorker = std::this_thread::get_id() != main;
    return 40 + 2;
  });
  // Thrown inside the coroutine, this makes the task fail, so a wrong thread surfaces when the
  // test asks for the result.
  if (std::this_thread::get_id() != main) throw std::logic_error("not back on the main thread");
  co_return r;
}

Task<> FailOnPool() {
  // The exception leaves the lambda on the worker, comes out of this await and ends up in the
  // task, where Result() rethrows it.
  co_await RunOnThreadPool([] { throw std::runtime_error("worker failed"); });
}

TEST_F(ThreadHops, RunOnThreadPoolGivesTheResultOrFailureBackOnTheMainThread) {
  std::atomic<bool> ranOnWorker = false;
  auto sum = SumOnPool(main, ranOnWorker);
  auto fail = FailOnPool();
  StepUntil(sum);
  StepUntil(fail);
  EXPECT_EQ(sum.Result(), 42);
  EXPECT_TRUE(ranOnWorker);
  EXPECT_THROW(fail.Result(), std::runtime_error);
}

Task<> WaitFramesThenMark(int frames, bool* marked) {
  co_await DelayFrame(frames);
  *marked = true;
}

// The lambda returns a task itself, and the await lasts until that inner task is done too. That is
// why `marked` must be true and ten frames gone when the next line runs.
Task<bool> FramesFromWorker(std::thread::id main, bool* marked, int* endFrame) {
  // The inner task starts on the worker; its frame wait is registered on the main thread.
  co_await RunOnThreadPool([marked] { return WaitFramesThenMark(10, marked); });
  *endFrame = Time::FrameCount();
  co_return std::this_thread::get_id() == main;
}

TEST_F(ThreadHops, AFrameWaitStartedOnAWorkerResumesOnTheMainThread) {
  bool marked = false;
  int ended = 0;
  auto t = FramesFromWorker(main, &marked, &ended);
  StepUntil(t);
  EXPECT_TRUE(t.Result());
  EXPECT_TRUE(marked);
  // A lower bound, since getting to the worker and back may cost frames on top of the ten waited.
  EXPECT_GE(ended, 10);
}

Task<> PostInOrder(std::vector<int>& seen) {
  co_await RunOnThreadPool([&seen] {
    // `i` is captured by value because the posted call runs after the loop has moved on. The
    // vector needs no lock, as the pushes happen on the main thread.
    for (int i = 0; i < 5; ++i) MainThreadQueue::PostToMain([&seen, i] { seen.push_back(i); });
  });
}

TEST_F(ThreadHops, PostsFromAWorkerRunOnTheMainThreadInOrder) {
  std::vector<int> seen;
  auto t = PostInOrder(seen);
  StepUntil(t);
  EXPECT_THAT(seen, ElementsAre(0, 1, 2, 3, 4));
}

Task<> FailOnWorker() {
  co_await SwitchToThreadPool();
  throw std::runtime_error("lost on a worker");
}

TEST_F(ThreadHops, AForgottenFailureOnAWorkerIsReportedOnTheMainThread) {
  std::mutex m;
  std::vector<std::thread::id> reportedOn;
  SetUnobservedTaskHandler([&](std::exception_ptr) {
    std::lock_guard lock(m);
    reportedOn.push_back(std::this_thread::get_id());
  });
  auto t = FailOnWorker();
  t.Forget();
  StepUntil(t);
  // The task being complete does not mean its failure has been reported yet, so two more frames
  // let the report arrive. ElementsAre(main) then also demands that it came exactly once.
  Step(2);
  std::lock_guard lock(m);
  EXPECT_THAT(reportedOn, ElementsAre(main));
}

Task<void> HopThereAndBack(std::vector<int>& frames) {
  co_await SwitchToThreadPool();
  co_await SwitchToMainThread();
  frames.push_back(Time::FrameCount());
}

TEST_F(ThreadHops, DeterministicSteppingLandsEveryHopInTheNextUpdate) {
  std::vector<int> frames;
  for (int i = 0; i < 50; ++i) {
    HopThereAndBack(frames).Forget();
    // One step and no sleep leave a late hop no slack: round 0 must land in frame 1 and round 49
    // in frame 50, or the list is short or shifted.
    Step();
  }
  ASSERT_EQ(frames.size(), 50u);
  for (int i = 0; i < 50; ++i) EXPECT_EQ(frames[static_cast<size_t>(i)], i + 1);
}

TEST(ThreadPool, RunsJobsFromManyThreadsAndJoinsAtShutdown) {
  MainThreadQueue queue;
  // The pool holds a pointer to the queue, so the queue is declared first and destroyed last.
  ThreadPool pool(3, &queue);
  std::atomic<int> ran = 0;
  std::vector<std::thread> producers;
  for (int p = 0; p < 4; ++p)
    producers.emplace_back([&] {
      for (int i = 0; i < 250; ++i) pool.Post([&] { ran.fetch_add(1); });
    });
  // After the joins all 4 x 250 = 1000 jobs are posted, though not yet run; the wait below lets
  // them finish before the shutdown.
  for (auto& t : producers) t.join();
  while (ran.load() < 1000) std::this_thread::yield();
  pool.Shutdown();
  EXPECT_EQ(ran.load(), 1000);
  EXPECT_FALSE(pool.Post([] {}));
}

TEST(MainThreadQueue, DrainsInPostingOrderAndRefusesAfterClose) {
  MainThreadQueue queue;
  std::vector<int> seen;
  std::thread t([&] {
    for (int i = 0; i < 3; ++i) queue.Post([&seen, i] { seen.push_back(i); });
  });
  // Joining first fixes the order: 0, 1 and 2 are queued before the throwing item and the 9.
  t.join();
  queue.Post([&] { throw std::runtime_error("one bad item"); });
  queue.Post([&] { seen.push_back(9); });
  auto capture = std::make_shared<CaptureSink>();
  Log::SetSinks({capture});
  queue.Drain();
  Log::ResetSinks();
  // The 9 shows that a throwing item is logged and does not stop the drain.
  EXPECT_THAT(seen, ElementsAre(0, 1, 2, 9));
  EXPECT_TRUE(capture->Contains(LogType::Exception, "one bad item"));
  queue.Close();
  EXPECT_FALSE(queue.Post([] {}));
}

}  // namespace
}  // namespace engine::testing
