/*
 * Checks the queue that carries actions from any thread to the main thread, where each Step drains
 * it. Actions run in the order they were queued, and a failure ends the drain or is kept in a
 * task, depending on how the action was queued.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <thread>

#include "sdk/foundation/vexo_main_thread_dispatcher.hpp"
#include "tests/support/engine_fixture.hpp"

namespace vexo {
namespace {

using Dispatcher = VexoMainThreadDispatcherPlayMode;

class DispatcherTest : public engine::testing::EngineFixture {
 protected:
  // Made before each test's body, so the dispatcher exists before a worker thread queues anything.
  void SetUp() override { VexoSingleton<Dispatcher>::InstantiateSingleton(true); }
};

TEST_F(DispatcherTest, WorkerActionRunsNextFrameOnMainThreadAfterEarlierOnes) {
  std::vector<std::string> order;
  std::thread::id ranOn;
  QoMainThreadDispatcher::Enqueue([&] { order.push_back("main"); });
  std::thread worker([&] {
    QoMainThreadDispatcher::Enqueue([&] {
      order.push_back("worker");
      ranOn = std::this_thread::get_id();
    });
  });
  // Joined before the check, so the worker's action is surely queued and the empty list shows that
  // queueing alone runs nothing.
  worker.join();
  EXPECT_TRUE(order.empty());
  Step();
  EXPECT_EQ(order, (std::vector<std::string>{"main", "worker"}));
  EXPECT_EQ(ranOn, std::this_thread::get_id());
}

TEST_F(DispatcherTest, ManyWorkersLoseNothing) {
  // A plain int is enough, since the increments run only inside Step on the main thread. Eight
  // workers with 100 actions each make 800.
  int ran = 0;
  std::vector<std::thread> workers;
  for (int t = 0; t < 8; ++t)
    workers.emplace_back([&] {
      for (int i = 0; i < 100; ++i) QoMainThreadDispatcher::Enqueue([&] { ++ran; });
    });
  for (int i = 0; i < 5; ++i) Step();  // the drain runs while workers may still enqueue
  for (auto& w : workers) w.join();
  Step();
  EXPECT_EQ(ran, 800);
}

// An exception from a plain action is logged and ends the drain for this frame. The failed action
// has already left the queue: if it were tried again, it would throw before 3 could run.
TEST_F(DispatcherTest, ThrowingActionLeavesTheRestForNextFrameAndFreesTheLock) {
  std::vector<int> ran;
  auto* d = VexoSingleton<Dispatcher>::Instance();
  d->Enqueue([&] { ran.push_back(1); });
  d->Enqueue([] { throw std::runtime_error("action failed"); });
  d->Enqueue([&] { ran.push_back(3); });
  Step();
  EXPECT_EQ(ran, std::vector<int>{1});
  EXPECT_EQ(LogCapture().Count(engine::LogType::Exception, "action failed"), 1u);
  std::thread worker([] { QoMainThreadDispatcher::Enqueue([] {}); });  // would hang on a held lock
  worker.join();
  Step();
  EXPECT_EQ(ran, (std::vector<int>{1, 3}));
}

// Here the exception goes into the returned task and not into the log, so the actions behind it
// still run in the same frame.
TEST_F(DispatcherTest, EnqueueAsyncFaultsWithTheActionsExceptionAndTheDrainGoesOn) {
  auto* d = VexoSingleton<Dispatcher>::Instance();
  auto failing = d->EnqueueAsync([] { throw std::logic_error("async failed"); });
  bool after = false;
  d->Enqueue([&] { after = true; });
  auto ok = d->EnqueueAsync([] {});
  Step();
  EXPECT_TRUE(after);
  ASSERT_TRUE(failing.IsCompleted());
  EXPECT_EQ(failing.Status(), engine::TaskStatus::Faulted);
  EXPECT_EQ(ok.Status(), engine::TaskStatus::Succeeded);
  EXPECT_EQ(LogCapture().Count(engine::LogType::Exception), 0u);
}

// The inner action runs within the same Step, so the drain also picks up what is queued while it
// runs, and queueing from inside an action must not block on the queue's lock.
TEST_F(DispatcherTest, ActionMayEnqueueDuringTheDrain) {
  int inner = 0;
  QoMainThreadDispatcher::Enqueue([&] { QoMainThreadDispatcher::Enqueue([&] { ++inner; }); });
  Step();
  EXPECT_EQ(inner, 1);
}

}  // namespace
}  // namespace vexo
