#include "engine/task/task_scheduler.hpp"

#include <thread>

namespace engine {
namespace {
// The scheduler of the last world asked for; awaiters look it up on every suspension.
WorldId gCachedWorld = 0;
TaskScheduler* gCachedScheduler = nullptr;
}  // namespace

TaskScheduler::TaskScheduler(World& world) : _world(world), _pool(0, &_queue) {
  MainThreadQueue::SetMainThread(std::this_thread::get_id());
  _hooks[0] = world.AddPhaseHook(FramePhase::UpdateBegin, [this] {
    // Stepping deterministically, every hop handed to a worker lands in the next update.
    if (_world.IsDeterministic()) _pool.WaitIdle();
    _queue.Drain();
    Run(Timing::Update);
  });
  _hooks[1] = world.AddPhaseHook(FramePhase::FixedStepBegin, [this] {
    ++_fixedSteps;
    Run(Timing::FixedStep);
  });
  _hooks[2] = world.AddPhaseHook(FramePhase::LateUpdateEnd, [this] { Run(Timing::LateUpdate); });
}

TaskScheduler::~TaskScheduler() {
  for (auto id : _hooks) _world.RemovePhaseHook(id);
  _closing = true;
  _queue.Close();    // hops back to the main thread are dropped
  _pool.Shutdown();  // running jobs finish; queued ones are dropped
  // Dropping a task resumes its awaiter with TaskCanceledError, which may wait again: repeat.
  for (bool any = true; any;) {
    any = false;
    for (auto& list : _lists) {
      if (list.empty()) continue;
      any = true;
      std::vector<Entry> batch;
      batch.swap(list);
      for (auto& e : batch) detail::DropFrame(e.c);
    }
  }
  if (gCachedScheduler == this) {
    gCachedScheduler = nullptr;
    gCachedWorld = 0;
  }
}

TaskScheduler* TaskScheduler::TryCurrent() {
  World* world = World::TryCurrent();
  if (world == nullptr) return nullptr;
  if (world->Id() != gCachedWorld || gCachedScheduler == nullptr) {
    gCachedScheduler = &world->GetService<TaskScheduler>();
    gCachedWorld = world->Id();
  }
  return gCachedScheduler;
}

TaskScheduler& TaskScheduler::Current() {
  TaskScheduler* s = TryCurrent();
  if (s == nullptr) throw std::logic_error("engine: no world is running");
  return *s;
}

void TaskScheduler::Run(Timing t) {
  auto& list = _lists[Index(t)];
  if (list.empty()) return;
  auto& batch = _running[Index(t)];
  batch.swap(list);  // waits registered while this pass runs go to the next pass
  const TimeState& time = _world.Time();
  const long long tick = Tick(t);
  for (const Entry& e : batch) {
    // An orphaned task goes before its wait is tested: the test may read the dead owner.
    if (e.c.promise->IsOrphaned()) {
      detail::DropFrame(e.c);
      continue;
    }
    if (tick < e.notBefore) {
      list.push_back(e);
      continue;
    }
    bool ready = true;
    if (e.node != nullptr) {
      try {
        ready = e.node->Ready(time, tick);
      } catch (...) {
        e.node->failure = std::current_exception();
      }
    }
    if (ready) e.c.handle.resume();  // the gate has been passed above
    else list.push_back(e);
  }
  batch.clear();
}

// ---------------------------------------------------------------------------------------------
// [SECTION] awaiter entry points

namespace detail {

bool IsOnMainThread() { return MainThreadQueue::IsMainThread(); }
bool IsOnWorkerThread() { return ThreadPool::CurrentWorkerPool() != nullptr; }

bool RegisterWait(Timing timing, std::coroutine_handle<> handle, TaskPromiseBase* promise, WaitNode* node,
                  long long frames) {
  if (MainThreadQueue::IsMainThread()) {
    World* world = World::TryCurrent();
    TaskScheduler* s = world != nullptr && world->Id() == gCachedWorld ? gCachedScheduler : TaskScheduler::TryCurrent();
    return s != nullptr && s->Register(timing, handle, promise, node, frames);
  }
  const Continuation c{handle, promise};
  // A worker may not touch the world: the wait starts on the main thread.
  MainThreadQueue* queue = MainThreadQueue::Current();
  if (queue == nullptr) return false;
  auto pending = std::make_shared<PendingResume>(c);
  bool posted = queue->Post([pending, timing, c, node, frames] {
    TaskScheduler* s = TaskScheduler::TryCurrent();
    // When the world is ending, `pending` drops the frame as this item goes.
    if (s != nullptr && s->Register(timing, c.handle, c.promise, node, frames)) pending->Release();
  });
  if (!posted) pending->Release();
  return posted;
}

bool PostToMainThread(Continuation c) {
  MainThreadQueue* queue = MainThreadQueue::Current();
  if (queue == nullptr) return false;
  auto pending = std::make_shared<PendingResume>(c);
  bool posted = queue->Post([pending] { pending->ResumeOnMainThread(); });
  if (!posted) pending->Release();
  return posted;
}

bool PostToThreadPool(Continuation c) {
  ThreadPool* pool = ThreadPool::CurrentWorkerPool();
  if (pool == nullptr) {
    TaskScheduler* s = MainThreadQueue::IsMainThread() ? TaskScheduler::TryCurrent() : nullptr;
    if (s == nullptr || s->IsClosing()) return false;
    pool = &s->Pool();
  }
  auto pending = std::make_shared<PendingResume>(c);
  bool posted = pool->Post([pending] { pending->Resume(); });
  if (!posted) pending->Release();
  return posted;
}

}  // namespace detail
}  // namespace engine
