#pragma once
// Internals of the task library: the shared state of a task, the coroutine promise, the resume gate
// that drops tasks whose owner is gone. Use engine/task/task.hpp.
//
// Ownership: a suspended coroutine frame is owned by whatever will resume it (a scheduler list, the
// main-thread queue, a pool job, an operation's completion callback, the task it awaits). When that
// owner goes without resuming it, the frame is destroyed and its task finishes as canceled, so no
// frame is ever leaked or resumed after its owner is gone. The outcome lives in a separate shared state
// that the Task handles and awaiters keep.
#include <atomic>
#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <type_traits>
#include <utility>

#include "engine/core/async_operation.hpp"
#include "engine/core/component.hpp"
#include "engine/core/object.hpp"
#include "engine/routine/block_pool.hpp"

namespace engine {

// Thrown into an awaiter of a task that was dropped (its owner was destroyed, its source was dropped,
// or the world ended). A task that ends with it counts as canceled and is never reported unobserved.
class TaskCanceledError : public std::runtime_error {
 public:
  TaskCanceledError() : std::runtime_error("the task was canceled") {}
  using std::runtime_error::runtime_error;
};

enum class TaskStatus : uint8_t { Pending, Succeeded, Faulted, Canceled };

bool IsTaskCancellation(const std::exception_ptr& failure);
// Sends a failure nobody observed to the unobserved-failure handler (on the main thread when it can).
void ReportUnobservedTaskFailure(std::exception_ptr failure);

namespace detail {

struct TaskPromiseBase;

struct Continuation {
  std::coroutine_handle<> handle;
  TaskPromiseBase* promise = nullptr;
  explicit operator bool() const { return static_cast<bool>(handle); }
};

// Main thread: resumes the coroutine, or drops it when the owner it is bound to is gone.
void ResumeOnMain(Continuation c);
// From any thread: the gate on the main thread, a plain resume elsewhere.
void Deliver(Continuation c);
// Destroys the suspended frame and finishes its task as canceled.
void DropFrame(Continuation c);

// A promise to resume a suspended coroutine; dropping it unresumed drops the frame.
class PendingResume {
 public:
  explicit PendingResume(Continuation c) : _c(c) {}
  PendingResume(const PendingResume&) = delete;
  PendingResume& operator=(const PendingResume&) = delete;
  ~PendingResume() {
    if (_c) DropFrame(_c);
  }
  void Resume() { Deliver(std::exchange(_c, {})); }
  void ResumeOnMainThread() { ResumeOnMain(std::exchange(_c, {})); }
  // Gives up the frame without touching it (the caller resumes it another way).
  void Release() { _c = {}; }

 private:
  Continuation _c;
};

class TaskStateBase {
 public:
  TaskStateBase() = default;
  TaskStateBase(const TaskStateBase&) = delete;
  TaskStateBase& operator=(const TaskStateBase&) = delete;
  virtual ~TaskStateBase() = default;

  TaskStatus Status() const {
    std::lock_guard lock(_mutex);
    return _status;
  }
  bool IsFinished() const { return Status() != TaskStatus::Pending; }
  // For completion sources: the one caller that may set the outcome.
  bool TryClaim() { return !_claimed.exchange(true); }
  // Publishes the outcome (once) and delivers the awaiting coroutine.
  void Finish(TaskStatus status, std::exception_ptr failure);
  // Registers the one awaiting coroutine; false when the task has finished meanwhile (go on at once).
  bool SetContinuation(Continuation c);
  // The awaiter's view: throws the failure (TaskCanceledError when canceled).
  void RethrowIfFailed();

  void AddHandle();
  void ReleaseHandle();
  void Forget();

  // Owner binding (main thread): kept in the running frame, where the resume gate reads it.
  void Bind(Component& owner);
  // The frame while it runs; detached (under the lock) before the frame is destroyed.
  void AttachPromise(TaskPromiseBase* promise) { _promise = promise; }
  void DetachPromise() {
    std::lock_guard lock(_mutex);
    _promise = nullptr;
  }

 private:
  std::exception_ptr TakeReportLocked();

  mutable std::mutex _mutex;
  std::atomic<bool> _claimed{false};
  TaskStatus _status = TaskStatus::Pending;
  std::exception_ptr _failure;
  Continuation _continuation;
  int _handles = 0;
  bool _forgotten = false;
  bool _observed = false;
  bool _reported = false;
  TaskPromiseBase* _promise = nullptr;
};

template <class T>
class TaskState : public TaskStateBase {
 public:
  std::optional<T> value;  // written before Finish(Succeeded), read after
};
template <>
class TaskState<void> : public TaskStateBase {};

template <class T>
struct IsSharedAsyncOperation : std::false_type {};
template <class Op>
  requires std::is_base_of_v<AsyncOperation, Op>
struct IsSharedAsyncOperation<std::shared_ptr<Op>> : std::true_type {};

template <class P>
TaskPromiseBase* PromiseOf(std::coroutine_handle<P> h) {
  static_assert(std::is_base_of_v<TaskPromiseBase, P>, "the engine's awaiters are for engine::Task coroutines");
  return &h.promise();
}

// `co_await` on a pending engine operation: goes on when it completes; gives the operation back.
template <class Op>
class AsyncOperationAwaiter {
 public:
  explicit AsyncOperationAwaiter(std::shared_ptr<Op> op) : _op(std::move(op)) {
    if (!_op) throw std::invalid_argument("co_await on a null asynchronous operation");
  }
  bool await_ready() const { return _op->IsDone(); }
  template <class P>
  void await_suspend(std::coroutine_handle<P> h) {
    // The operation keeps the frame (through the callback); the frame must not keep the operation.
    std::shared_ptr<Op> op = std::move(_op);
    auto pending = std::make_shared<PendingResume>(Continuation{h, PromiseOf(h)});
    AsyncOperationAwaiter* self = this;  // lives in the frame, which lives until `pending` is used
    op->OnCompleted([pending, self](AsyncOperation& done) {
      self->_op = std::static_pointer_cast<Op>(done.shared_from_this());
      pending->Resume();
    });
  }
  std::shared_ptr<Op> await_resume() { return std::move(_op); }

 private:
  std::shared_ptr<Op> _op;
};

struct TaskPromiseBase {
  // A task's frame comes from the blocks routines use, so a task started again and again in play (a
  // pad's one-frame wait) takes a block a finished one gave back instead of the heap.
  static void* operator new(std::size_t bytes) { return BlockPool::Allocate(bytes); }
  static void operator delete(void* frame, std::size_t bytes) noexcept { BlockPool::Free(frame, bytes); }

  std::shared_ptr<TaskStateBase> state;
  std::exception_ptr failure;
  bool bound = false;  // main thread only, like `owner`
  Ref<Component> owner;

  bool IsOrphaned() const { return bound && !owner.IsAlive(); }

  struct FinalAwaiter {
    bool await_ready() noexcept { return false; }
    template <class P>
    void await_suspend(std::coroutine_handle<P> h) noexcept {
      TaskPromiseBase& p = h.promise();
      std::shared_ptr<TaskStateBase> s = std::move(p.state);
      std::exception_ptr e = std::move(p.failure);
      s->DetachPromise();
      h.destroy();  // the frame goes first: the awaiter may destroy what the frame referenced
      const TaskStatus status =
          !e ? TaskStatus::Succeeded : (IsTaskCancellation(e) ? TaskStatus::Canceled : TaskStatus::Faulted);
      s->Finish(status, std::move(e));
    }
    void await_resume() noexcept {}
  };

  std::suspend_never initial_suspend() noexcept { return {}; }  // tasks start eagerly
  FinalAwaiter final_suspend() noexcept { return {}; }
  void unhandled_exception() noexcept { failure = std::current_exception(); }

  template <class A>
    requires(!IsSharedAsyncOperation<std::remove_cvref_t<A>>::value)
  A&& await_transform(A&& awaitable) noexcept {
    return std::forward<A>(awaitable);
  }
  template <class Op>
  AsyncOperationAwaiter<Op> await_transform(const std::shared_ptr<Op>& op) {
    return AsyncOperationAwaiter<Op>(op);
  }
};

}  // namespace detail
}  // namespace engine
