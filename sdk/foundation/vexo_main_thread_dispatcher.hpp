#pragma once
// The main-thread dispatcher: actions enqueued from any thread run in the dispatcher's frame update on
// the main thread, in order. The queue is static and needs no component to enqueue, so a worker never
// touches an engine object; the drain holds one lock for the whole batch, and an action that throws
// releases it (the rest stay queued for the next frame).
#include <deque>
#include <functional>
#include <mutex>
#include <optional>

#include "engine/routine/routine.hpp"
#include "engine/task/task.hpp"
#include "sdk/foundation/vexo_singleton.hpp"

namespace vexo {

class VexoMainThreadDispatcherPlayMode : public VexoSingleton<VexoMainThreadDispatcherPlayMode> {
 public:
  // Any thread.
  void Enqueue(std::function<void()> action) { EnqueueAction(std::move(action)); }
  // Any thread: the drain starts the routine as a timed sequence on this dispatcher.
  void Enqueue(engine::Routine routine) { EnqueueRoutine(std::move(routine)); }
  // Any thread: completes once the action has run on the main thread, or faults with its exception.
  engine::Task<void> EnqueueAsync(std::function<void()> action);

  static void EnqueueAction(std::function<void()> action);
  static void EnqueueRoutine(engine::Routine routine);
  static size_t QueuedCount();

 protected:
  void OnFrameUpdate() override;

 private:
  struct Item {
    std::function<void()> action;
    std::optional<engine::Routine> routine;
  };
  static engine::Routine ActionWrapper(std::function<void()> a);
  static std::recursive_mutex& Lock();  // re-entrant: an action may enqueue during the drain
  static std::deque<Item>& Actions();

  static inline int _actionsCount = 0;
  static const bool kForgottenWithTheRun;  // the queue goes with engine::ResetRunState
};

class QoMainThreadDispatcher {
 public:
  static void Initialize() {}
  // Any thread; goes straight to the dispatcher's static queue.
  static void Enqueue(std::function<void()> action) { VexoMainThreadDispatcherPlayMode::EnqueueAction(std::move(action)); }
};

}  // namespace vexo
