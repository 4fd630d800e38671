#pragma once
// The frame-loop task library: `engine::Task<T>` coroutines that start eagerly and run to their first
// wait, and the awaiters that tie them to the frame loop and the thread pool.
//
//   Task<int> CountTo(int n) {
//     for (int i = 0; i < n; ++i) co_await NextFrame();      // one frame each, at the update timing
//     co_await Delay(std::chrono::milliseconds(100));         // scaled game time
//     co_return n;
//   }
//   CountTo(3).BindTo(*this).Forget();                        // dropped if this component dies first
//
// Where continuations run (see docs/routines_and_tasks.md): the update timing and hops back to the
// main thread at the start of the update phase; the physics-step timing before each OnPhysicsStep;
// the late timing after OnLateFrameUpdate. Waits of frames count frames at their timing (physics steps
// at the physics-step timing). Scaled delays use the world's scaled time, so they stand still at time
// scale 0; unscaled ones do not.
//
// Rules:
// - `co_await task` goes on at once when the task has finished; its failure is rethrown to the awaiter.
//   One awaiter at a time per task.
// - A task bound to an owner component (`BindTo`) whose owner has been destroyed is dropped, silently,
//   at its next resumption on the main thread: its frame is destroyed without running on; its awaiter
//   gets TaskCanceledError.
// - A failure nobody observes (a forgotten task, or one whose handles were all dropped) goes to the
//   unobserved-failure handler (default: the log's exception channel). Cancellation is never reported.
// - Never capture `this` in a coroutine lambda; write coroutines as free or member functions and pass
//   what they need as parameters.
#include <chrono>
#include <concepts>
#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <type_traits>
#include <utility>

#include "engine/core/time.hpp"
#include "engine/task/task_awaiters_internal.hpp"
#include "engine/task/task_internal.hpp"
#include "engine/task/task_timing.hpp"

namespace engine {

template <class T = void>
class Task;

// ---------------------------------------------------------------------------------------------
// [SECTION] unobserved failures

// Called with every unobserved task failure, on the main thread when the world is up. An empty
// handler restores the default (the log's exception channel).
using UnobservedTaskHandler = std::function<void(std::exception_ptr)>;
void SetUnobservedTaskHandler(UnobservedTaskHandler handler);

// ---------------------------------------------------------------------------------------------
// [SECTION] Task

template <class T>
class [[nodiscard]] Task {
 public:
  using promise_type = detail::TaskPromise<T>;
  using ValueType = T;

  Task() = default;  // empty: every query throws std::logic_error
  explicit Task(std::shared_ptr<detail::TaskState<T>> state) : _state(std::move(state)) {
    if (_state) _state->AddHandle();
  }
  Task(Task&& other) noexcept : _state(std::move(other._state)) {}
  Task& operator=(Task&& other) noexcept {
    if (this != &other) {
      Reset();
      _state = std::move(other._state);
    }
    return *this;
  }
  Task(const Task&) = delete;
  Task& operator=(const Task&) = delete;
  ~Task() { Reset(); }

  bool IsValid() const { return _state != nullptr; }
  TaskStatus Status() const { return State().Status(); }
  // Finished in any way: succeeded, faulted or canceled.
  bool IsCompleted() const { return Status() != TaskStatus::Pending; }
  bool IsSucceeded() const { return Status() == TaskStatus::Succeeded; }
  bool IsFaulted() const { return Status() == TaskStatus::Faulted; }
  bool IsCanceled() const { return Status() == TaskStatus::Canceled; }

  // The result of a finished task; rethrows its failure (TaskCanceledError when canceled); throws
  // std::logic_error while it is pending.
  std::add_lvalue_reference_t<const T> Result() const {
    if (!IsCompleted()) throw std::logic_error("the task has not finished yet");
    _state->RethrowIfFailed();
    if constexpr (!std::is_void_v<T>) return *_state->value;
  }

  // Binds the task to an owner (main thread). Once the owner is destroyed the task is dropped at its
  // next resumption on the main thread. A finished task is not affected.
  Task& BindTo(Component& owner) & {
    State().Bind(owner);
    return *this;
  }
  Task&& BindTo(Component& owner) && {
    State().Bind(owner);
    return std::move(*this);
  }

  // Nobody will look at this task: a failure goes to the unobserved-failure handler.
  void Forget() { State().Forget(); }

  auto operator co_await() & { return detail::TaskAwaiter<T, false>(_state); }
  auto operator co_await() && { return detail::TaskAwaiter<T, true>(_state); }

  static Task FromException(std::exception_ptr failure) {
    auto s = std::make_shared<detail::TaskState<T>>();
    s->TryClaim();
    s->Finish(IsTaskCancellation(failure) ? TaskStatus::Canceled : TaskStatus::Faulted, std::move(failure));
    return Task(std::move(s));
  }
  template <class U = T>
    requires(!std::is_void_v<T> && std::constructible_from<T, U &&>)
  static Task FromResult(U&& value) {
    auto s = std::make_shared<detail::TaskState<T>>();
    s->TryClaim();
    s->value.emplace(std::forward<U>(value));
    s->Finish(TaskStatus::Succeeded, nullptr);
    return Task(std::move(s));
  }
  static Task Completed()
    requires std::is_void_v<T>
  {
    auto s = std::make_shared<detail::TaskState<T>>();
    s->TryClaim();
    s->Finish(TaskStatus::Succeeded, nullptr);
    return Task(std::move(s));
  }

 private:
  detail::TaskState<T>& State() const {
    if (!_state) throw std::logic_error("empty task");
    return *_state;
  }
  void Reset() {
    if (_state) {
      auto s = std::move(_state);
      s->ReleaseHandle();
    }
  }
  std::shared_ptr<detail::TaskState<T>> _state;
};

// ---------------------------------------------------------------------------------------------
// [SECTION] completion source

// A task finished by hand: SetResult / SetException / SetCanceled, from any thread (the awaiter goes
// on in the calling thread). Copies share one task. When the last copy goes without an outcome, the
// task is canceled.
template <class T = void>
class TaskCompletionSource {
 public:
  TaskCompletionSource() : _core(std::make_shared<Core>()) {}

  Task<T> GetTask() const { return Task<T>(_core->state); }
  bool IsCompleted() const { return _core->state->IsFinished(); }

  template <class U = T>
    requires(!std::is_void_v<T> && std::constructible_from<T, U &&>)
  bool TrySetResult(U&& value) {
    if (!_core->state->TryClaim()) return false;
    _core->state->value.emplace(std::forward<U>(value));
    _core->state->Finish(TaskStatus::Succeeded, nullptr);
    return true;
  }
  bool TrySetResult()
    requires std::is_void_v<T>
  {
    if (!_core->state->TryClaim()) return false;
    _core->state->Finish(TaskStatus::Succeeded, nullptr);
    return true;
  }
  bool TrySetException(std::exception_ptr failure) {
    if (!failure) throw std::invalid_argument("TrySetException needs an exception");
    if (!_core->state->TryClaim()) return false;
    _core->state->Finish(IsTaskCancellation(failure) ? TaskStatus::Canceled : TaskStatus::Faulted, std::move(failure));
    return true;
  }
  bool TrySetCanceled() { return TrySetException(std::make_exception_ptr(TaskCanceledError())); }

  // As the Try forms; throw std::logic_error when the task has already finished.
  template <class... U>
  void SetResult(U&&... value) {
    if (!TrySetResult(std::forward<U>(value)...)) throw std::logic_error("the task has already finished");
  }
  void SetException(std::exception_ptr failure) {
    if (!TrySetException(std::move(failure))) throw std::logic_error("the task has already finished");
  }
  void SetCanceled() {
    if (!TrySetCanceled()) throw std::logic_error("the task has already finished");
  }

  auto operator co_await() const { return detail::TaskAwaiter<T, false>(_core->state); }

 private:
  struct Core {
    std::shared_ptr<detail::TaskState<T>> state = std::make_shared<detail::TaskState<T>>();
    Core() = default;
    Core(const Core&) = delete;
    Core& operator=(const Core&) = delete;
    ~Core() {
      if (state->TryClaim()) state->Finish(TaskStatus::Canceled, std::make_exception_ptr(TaskCanceledError()));
    }
  };
  std::shared_ptr<Core> _core;
};

// ---------------------------------------------------------------------------------------------
// [SECTION] frame-loop awaiters

// Goes on at the next pass of `timing` (this frame's, when it has not run yet).
inline detail::YieldAwaiter Yield(Timing timing = Timing::Update) { return detail::YieldAwaiter(timing); }
// Goes on at `timing` in a later frame (the next physics step for the physics-step timing).
inline detail::FrameCountAwaiter NextFrame(Timing timing = Timing::Update) { return {1, timing}; }
// Goes on `frames` frames later at `timing` (physics steps for the physics-step timing); 0: at once.
inline detail::FrameCountAwaiter DelayFrame(int frames, Timing timing = Timing::Update) { return {frames, timing}; }
// Goes on once the time has passed, tested at each pass of `timing`. Non-positive: the next pass.
template <class Rep, class Period>
detail::DelayAwaiter Delay(std::chrono::duration<Rep, Period> time, DelayType type = DelayType::Scaled,
                           Timing timing = Timing::Update) {
  return {std::chrono::duration<double>(time).count(), type, timing};
}
inline detail::DelayAwaiter DelaySeconds(double seconds, DelayType type = DelayType::Scaled,
                                         Timing timing = Timing::Update) {
  return {seconds, type, timing};
}
// Goes on once `condition` holds (WaitUntil) or stops holding (WaitWhile), tested at once and at each
// pass of `timing`. A condition that throws fails the task.
inline detail::ConditionAwaiter WaitUntil(std::function<bool()> condition, Timing timing = Timing::Update) {
  return {std::move(condition), true, timing};
}
inline detail::ConditionAwaiter WaitWhile(std::function<bool()> condition, Timing timing = Timing::Update) {
  return {std::move(condition), false, timing};
}
// Goes on on the main thread: at once when already there, else at the start of the next update phase.
inline detail::MainThreadAwaiter SwitchToMainThread() { return {}; }
// Goes on on a worker of the world's thread pool (at once when already on one).
inline detail::ThreadPoolAwaiter SwitchToThreadPool() { return {}; }

// Runs `fn` on a worker and goes back to the main thread with its result (or failure). When `fn`
// returns a task, that task is started on the worker and awaited. The callable is kept by value.
template <class F>
Task<typename detail::RunResult<F>::Type> RunOnThreadPool(F fn) {
  using R = typename detail::RunResult<F>::Type;
  constexpr bool returnsTask = !std::is_same_v<std::invoke_result_t<F&>, R>;
  co_await SwitchToThreadPool();
  std::exception_ptr failure;
  if constexpr (std::is_void_v<R>) {
    try {
      if constexpr (returnsTask) co_await fn();
      else fn();
    } catch (...) {
      failure = std::current_exception();
    }
    co_await SwitchToMainThread();
    if (failure) std::rethrow_exception(failure);
  } else {
    std::optional<R> result;
    try {
      if constexpr (returnsTask) result.emplace(co_await fn());
      else result.emplace(fn());
    } catch (...) {
      failure = std::current_exception();
    }
    co_await SwitchToMainThread();
    if (failure) std::rethrow_exception(failure);
    co_return std::move(*result);
  }
}

}  // namespace engine
