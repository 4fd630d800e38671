#include "sdk/foundation/vexo_main_thread_dispatcher.hpp"

#include "engine/core/run_state.hpp"

namespace vexo {

std::recursive_mutex& VexoMainThreadDispatcherPlayMode::Lock() {
  static std::recursive_mutex lock;
  return lock;
}

std::deque<VexoMainThreadDispatcherPlayMode::Item>& VexoMainThreadDispatcherPlayMode::Actions() {
  static std::deque<Item> actions;
  return actions;
}

void VexoMainThreadDispatcherPlayMode::EnqueueAction(std::function<void()> action) {
  std::lock_guard lock(Lock());
  Actions().push_back({std::move(action), std::nullopt});
  _actionsCount = static_cast<int>(Actions().size());
}

void VexoMainThreadDispatcherPlayMode::EnqueueRoutine(engine::Routine routine) {
  std::lock_guard lock(Lock());
  Actions().push_back({{}, std::move(routine)});
}

size_t VexoMainThreadDispatcherPlayMode::QueuedCount() {
  std::lock_guard lock(Lock());
  return Actions().size();
}

engine::Routine VexoMainThreadDispatcherPlayMode::ActionWrapper(std::function<void()> a) {
  a();
  co_yield nullptr;
}

engine::Task<void> VexoMainThreadDispatcherPlayMode::EnqueueAsync(std::function<void()> action) {
  engine::TaskCompletionSource<void> done;
  EnqueueRoutine(ActionWrapper([action = std::move(action), done]() mutable {
    try {
      action();
      done.TrySetResult();
    } catch (...) {
      done.TrySetException(std::current_exception());
    }
  }));
  return done.GetTask();
}

void VexoMainThreadDispatcherPlayMode::OnFrameUpdate() {
  std::lock_guard lock(Lock());  // released when an action throws: the exception leaves the hook
  auto& actions = Actions();
  while (!actions.empty()) {
    Item item = std::move(actions.front());
    actions.pop_front();
    _actionsCount = static_cast<int>(actions.size());
    if (item.routine) engine::StartRoutine(*this, std::move(*item.routine));
    else if (item.action) item.action();
  }
}

// Work queued by a run goes with it, never run in the next.
const bool VexoMainThreadDispatcherPlayMode::kForgottenWithTheRun = engine::OnResetRunState([] {
  std::lock_guard lock(VexoMainThreadDispatcherPlayMode::Lock());
  VexoMainThreadDispatcherPlayMode::Actions().clear();
  VexoMainThreadDispatcherPlayMode::_actionsCount = 0;
});

}  // namespace vexo
