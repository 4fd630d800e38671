#pragma once
// The machinery behind engine/task/task.hpp: the awaiter of a task, the coroutine promise, and the
// frame-loop and thread awaiters that Yield, NextFrame, Delay, WaitUntil, SwitchToMainThread and
// SwitchToThreadPool return. Include engine/task/task.hpp, not this.
#include <chrono>
#include <concepts>
#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <stdexcept>
#include <type_traits>
#include <utility>

#include "engine/core/time.hpp"
#include "engine/task/task_internal.hpp"
#include "engine/task/task_timing.hpp"

namespace engine {

template <class T>
class Task;

namespace detail {

// ---------------------------------------------------------------------------------------------
// [SECTION] awaiting a task, and the promise

template <class T, bool Move>
class TaskAwaiter {
 public:
  explicit TaskAwaiter(std::shared_ptr<TaskState<T>> s) : _state(std::move(s)) {
    if (!_state) throw std::logic_error("co_await on an empty task");
  }
  bool await_ready() const { return _state->IsFinished(); }
  template <class P>
  bool await_suspend(std::coroutine_handle<P> h) {
    return _state->SetContinuation(Continuation{h, PromiseOf(h)});
  }
  T await_resume() {
    _state->RethrowIfFailed();
    if constexpr (!std::is_void_v<T>) {
      if constexpr (Move) return std::move(*_state->value);
      else return *_state->value;
    }
  }

 private:
  std::shared_ptr<TaskState<T>> _state;
};

// The promise of Task<T>. The result half is specialised for void; get_return_object stays in the
// template so that it is compiled only where Task<T> is complete.
template <class T>
struct TaskPromiseResult : TaskPromiseBase {
  TaskState<T>* typed = nullptr;
  template <class U = T>
    requires std::constructible_from<T, U&&>
  void return_value(U&& value) {
    typed->value.emplace(std::forward<U>(value));
  }
};

template <>
struct TaskPromiseResult<void> : TaskPromiseBase {
  TaskState<void>* typed = nullptr;
  void return_void() noexcept {}
};

template <class T>
struct TaskPromise : TaskPromiseResult<T> {
  Task<T> get_return_object() {
    auto s = std::allocate_shared<TaskState<T>>(PoolAllocator<TaskState<T>>{});  // from the frames' blocks
    this->typed = s.get();
    s->AttachPromise(this);
    this->state = s;
    return Task<T>(std::move(s));
  }
};

// ---------------------------------------------------------------------------------------------
// [SECTION] frame-loop and thread awaiters

// A wait decided each pass of its timing. Lives in the awaiting coroutine's frame.
class WaitNode {
 public:
  virtual ~WaitNode() = default;
  // Main thread, when the wait is registered. `tick`: the frame count (update and late timing) or the
  // number of physics steps run so far (physics-step timing).
  virtual void Begin(const TimeState& /*time*/, long long /*tick*/) {}
  // Main thread, at each pass of the timing after registration.
  virtual bool Ready(const TimeState& time, long long tick) = 0;
  std::exception_ptr failure;  // a test that threw: the awaiter rethrows it
};

// Registers the coroutine to resume at the next pass of `timing` at which `node` is ready (null node:
// the next pass). Off the main thread the registration is posted to the main thread first. False when
// there is no world or it is ending: the awaiter goes on at once with TaskCanceledError.
// `frames` > 0: not before that many ticks of the timing from now (a frame count needs no node).
bool RegisterWait(Timing timing, std::coroutine_handle<> handle, TaskPromiseBase* promise, WaitNode* node,
                  long long frames = 0);
bool PostToMainThread(Continuation c);
bool PostToThreadPool(Continuation c);
bool IsOnWorkerThread();
bool IsOnMainThread();

// The compiler moves each awaiter into the frame right after making it. A member-wise move (not
// trivially copyable) keeps that copy from reading the fresh fields in one wide load, which stalls on
// store forwarding and cost more than the rest of a resumption.
class WaitAwaiterBase {
 public:
  WaitAwaiterBase() = default;
  WaitAwaiterBase(WaitAwaiterBase&& other) noexcept : _canceled(other._canceled) {}
  WaitAwaiterBase& operator=(const WaitAwaiterBase&) = delete;

 protected:
  template <class P>
  bool Suspend(Timing timing, std::coroutine_handle<P> h, WaitNode* node, long long frames = 0) {
    if (RegisterWait(timing, h, PromiseOf(h), node, frames)) return true;
    _canceled = true;
    return false;
  }
  void ThrowIfCanceled() const {
    if (_canceled) throw TaskCanceledError("the world ended while the task was waiting");
  }

 private:
  bool _canceled = false;
};

class YieldAwaiter : WaitAwaiterBase {
 public:
  explicit YieldAwaiter(Timing timing) : _timing(timing) {}
  bool await_ready() const noexcept { return false; }
  template <class P>
  bool await_suspend(std::coroutine_handle<P> h) {
    return Suspend(_timing, h, nullptr);
  }
  void await_resume() const { ThrowIfCanceled(); }

 private:
  Timing _timing;
};

// Counted by the scheduler itself (no wait node), so the commonest wait costs no virtual calls.
class FrameCountAwaiter : WaitAwaiterBase {
 public:
  FrameCountAwaiter(long long frames, Timing timing) : _frames(frames), _timing(timing) {}
  bool await_ready() const noexcept { return _frames <= 0; }
  template <class P>
  bool await_suspend(std::coroutine_handle<P> h) {
    return Suspend(_timing, h, nullptr, _frames);
  }
  void await_resume() const { ThrowIfCanceled(); }

 private:
  long long _frames;
  Timing _timing;
};

class DelayAwaiter : WaitAwaiterBase, WaitNode {
 public:
  DelayAwaiter(double seconds, DelayType type, Timing timing) : _seconds(seconds), _type(type), _timing(timing) {}
  bool await_ready() const noexcept { return false; }
  template <class P>
  bool await_suspend(std::coroutine_handle<P> h) {
    return Suspend(_timing, h, this);
  }
  void await_resume() const { ThrowIfCanceled(); }
  void Begin(const TimeState& time, long long) override { _due = Now(time) + _seconds; }
  bool Ready(const TimeState& time, long long) override { return Now(time) + 1e-6 >= _due; }

 private:
  double Now(const TimeState& time) const { return _type == DelayType::Scaled ? time.time : time.unscaledTime; }
  double _seconds;
  double _due = 0;
  DelayType _type;
  Timing _timing;
};

class ConditionAwaiter : WaitAwaiterBase, WaitNode {
 public:
  ConditionAwaiter(std::function<bool()> predicate, bool until, Timing timing)
      : _predicate(std::move(predicate)), _until(until), _timing(timing) {
    if (!_predicate) throw std::invalid_argument("WaitUntil/WaitWhile need a condition");
  }
  // Tested at once on the main thread; from a worker, first at the next pass on the main thread.
  bool await_ready() const { return IsOnMainThread() && Holds(); }
  template <class P>
  bool await_suspend(std::coroutine_handle<P> h) {
    return Suspend(_timing, h, this);
  }
  void await_resume() const {
    if (failure) std::rethrow_exception(failure);
    ThrowIfCanceled();
  }
  bool Ready(const TimeState&, long long) override { return Holds(); }

 private:
  bool Holds() const { return _predicate() == _until; }
  std::function<bool()> _predicate;
  bool _until;
  Timing _timing;
};

class MainThreadAwaiter {
 public:
  bool await_ready() const { return IsOnMainThread(); }
  template <class P>
  bool await_suspend(std::coroutine_handle<P> h) {
    if (PostToMainThread(Continuation{h, PromiseOf(h)})) return true;
    _canceled = true;
    return false;
  }
  void await_resume() const {
    if (_canceled) throw TaskCanceledError("no main-thread queue to go back to");
  }

 private:
  bool _canceled = false;
};

class ThreadPoolAwaiter {
 public:
  bool await_ready() const { return IsOnWorkerThread(); }
  template <class P>
  bool await_suspend(std::coroutine_handle<P> h) {
    if (PostToThreadPool(Continuation{h, PromiseOf(h)})) return true;
    _canceled = true;
    return false;
  }
  void await_resume() const {
    if (_canceled) throw TaskCanceledError("the thread pool is not running");
  }

 private:
  bool _canceled = false;
};

template <class F>
struct RunResult {
  using Raw = std::invoke_result_t<F&>;
  using Type = Raw;
};
template <class F>
  requires requires { typename std::invoke_result_t<F&>::promise_type; }
struct RunResult<F> {
  using Type = typename std::invoke_result_t<F&>::ValueType;
};

}  // namespace detail
}  // namespace engine
