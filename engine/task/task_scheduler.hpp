#pragma once
// The world's task scheduler: the continuation lists of the three timings, the main-thread queue and
// the thread pool. Made on first use of an awaiter (or explicitly with
// World::GetService<TaskScheduler>()); the thread that makes it is the main thread.
//
// Phases: UpdateBegin drains the main-thread queue, then the update-timing waits; FixedStepBegin runs
// the physics-step waits; LateUpdateEnd the late waits.
//
// When the world ends: the queue closes, the pool is joined (queued jobs are dropped), and every
// waiting task is dropped (its frame destroyed, its awaiter canceled).
#include <array>
#include <cstddef>
#include <vector>

#include "engine/core/world.hpp"
#include "engine/task/main_thread_queue.hpp"
#include "engine/task/task.hpp"
#include "engine/task/thread_pool.hpp"

namespace engine {

class TaskScheduler final : public IWorldService {
 public:
  explicit TaskScheduler(World& world);
  ~TaskScheduler() override;

  // The current world's scheduler (made on first use); main thread. Throws when there is no world.
  static TaskScheduler& Current();
  // Null when there is no world; never creates one. Main thread.
  static TaskScheduler* TryCurrent();

  MainThreadQueue& Queue() { return _queue; }
  ThreadPool& Pool() { return _pool; }
  // Tasks waiting at a timing (not counting hops to the main thread still in the queue).
  size_t WaitingCount(Timing timing) const { return _lists[Index(timing)].size(); }
  bool IsClosing() const { return _closing; }

  // Main thread; see detail::RegisterWait.
  // `frames`: the pass of the timing `frames` ticks after now is the first that may resume it.
  bool Register(Timing timing, std::coroutine_handle<> handle, detail::TaskPromiseBase* promise,
                detail::WaitNode* node, long long frames = 0) {
    if (_closing) return false;
    const long long tick = Tick(timing);
    if (node != nullptr) node->Begin(_world.Time(), tick);
    _lists[Index(timing)].push_back({{handle, promise}, node, tick + frames});
    return true;
  }

 private:
  struct Entry {
    detail::Continuation c;
    detail::WaitNode* node;
    long long notBefore;  // the first tick at which it may resume
  };
  static constexpr size_t Index(Timing t) { return static_cast<size_t>(t); }
  long long Tick(Timing t) const {
    return t == Timing::FixedStep ? _fixedSteps : static_cast<long long>(_world.Time().frameCount);
  }
  void Run(Timing t);

  World& _world;
  MainThreadQueue _queue;
  ThreadPool _pool;
  std::array<std::vector<Entry>, 3> _lists;
  std::array<std::vector<Entry>, 3> _running;
  long long _fixedSteps = 0;
  bool _closing = false;
  std::array<World::HookId, 3> _hooks{};
};

}  // namespace engine
