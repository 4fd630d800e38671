/*
 * Settles task outcomes, resumes or drops waiting coroutines and routes unobserved failures.
 * Finish records the first outcome, then either delivers the stored continuation or asks
 * TakeReportLocked whether a report is due. ReleaseHandle and Forget ask again later, so a fault
 * is reported at most once, whichever comes last. Coroutines and handlers run after the mutexes
 * here are released.
 */
#include "engine/task/task.hpp"

#include <mutex>

#include "engine/core/guard.hpp"
#include "engine/log/log.hpp"
#include "engine/task/main_thread_queue.hpp"

namespace engine {
namespace {
std::mutex gHandlerMutex;
UnobservedTaskHandler gHandler;

void CallHandler(const std::exception_ptr& failure) {
  UnobservedTaskHandler handler;
  {
    std::lock_guard lock(gHandlerMutex);
    // Copied so that the handler runs unlocked and may itself call SetUnobservedTaskHandler.
    handler = gHandler;
  }
  if (!handler) {
    Log::Exception(failure);
    return;
  }
  Guarded([&] { handler(failure); });
}
}  // namespace

void SetUnobservedTaskHandler(UnobservedTaskHandler handler) {
  std::lock_guard lock(gHandlerMutex);
  gHandler = std::move(handler);
}

bool IsTaskCancellation(const std::exception_ptr& failure) {
  if (!failure) return false;
  try {
    std::rethrow_exception(failure);
  } catch (const TaskCanceledError&) {
    return true;
  } catch (...) {
    return false;
  }
}

void ReportUnobservedTaskFailure(std::exception_ptr failure) {
  if (!failure || IsTaskCancellation(failure)) return;
  // Off the main thread the report is queued; when no queue accepts it, the handler runs on this
  // thread and the failure is not lost.
  if (!MainThreadQueue::IsMainThread() && MainThreadQueue::PostToMain([failure] { CallHandler(failure); })) return;
  CallHandler(failure);
}

namespace detail {

// ---------------------------------------------------------------------------------------------
// [SECTION] the resume gate

void ResumeOnMain(Continuation c) {
  if (!c) return;
  if (c.promise != nullptr && c.promise->IsOrphaned()) {
    DropFrame(c);
    return;
  }
  c.handle.resume();
}

void Deliver(Continuation c) {
  if (!c) return;
  if (MainThreadQueue::IsMainThread()) ResumeOnMain(c);
  else c.handle.resume();
}

void DropFrame(Continuation c) {
  if (!c) return;
  std::shared_ptr<TaskStateBase> state = c.promise != nullptr ? c.promise->state : nullptr;
  // The promise lives in the frame, so it is detached before the frame is destroyed; otherwise a
  // later Bind would write to freed memory. Finish comes last because the awaiter may run inside
  // it.
  if (state) state->DetachPromise();
  c.handle.destroy();
  if (state) state->Finish(TaskStatus::Canceled, std::make_exception_ptr(TaskCanceledError()));
}

// ---------------------------------------------------------------------------------------------
// [SECTION] task state

void TaskStateBase::Finish(TaskStatus status, std::exception_ptr failure) {
  Continuation next;
  std::exception_ptr report;
  {
    std::lock_guard lock(_mutex);
    if (_status != TaskStatus::Pending) return;
    _status = status;
    _failure = std::move(failure);
    next = std::exchange(_continuation, {});
    if (!next) report = TakeReportLocked();
  }
  // Delivered unlocked, because the awaiter may resume inside this call and its RethrowIfFailed
  // takes the same mutex.
  if (next) Deliver(next);
  if (report) ReportUnobservedTaskFailure(std::move(report));
}

void TaskStateBase::Bind(Component& owner) {
  std::lock_guard lock(_mutex);
  if (_promise == nullptr) return;  // finished: nothing left to drop
  _promise->owner = Ref<Component>(owner);
  _promise->bound = true;
}

bool TaskStateBase::SetContinuation(Continuation c) {
  std::lock_guard lock(_mutex);
  // The task may finish on another thread after the awaiter's ready test. Under the mutex shared
  // with Finish, either this returns false and the coroutine goes on, or Finish finds the
  // continuation.
  if (_status != TaskStatus::Pending) return false;
  if (_continuation) throw std::logic_error("a task can be awaited by one awaiter at a time");
  _continuation = c;
  _observed = true;
  return true;
}

void TaskStateBase::RethrowIfFailed() {
  std::exception_ptr failure;
  TaskStatus status;
  {
    std::lock_guard lock(_mutex);
    _observed = true;
    status = _status;
    failure = _failure;
  }
  if (status == TaskStatus::Canceled) {
    if (failure) std::rethrow_exception(failure);
    throw TaskCanceledError();
  }
  if (status == TaskStatus::Faulted) std::rethrow_exception(failure);
}

void TaskStateBase::AddHandle() {
  std::lock_guard lock(_mutex);
  ++_handles;
}

void TaskStateBase::ReleaseHandle() {
  std::exception_ptr report;
  {
    std::lock_guard lock(_mutex);
    --_handles;
    report = TakeReportLocked();
  }
  if (report) ReportUnobservedTaskFailure(std::move(report));
}

void TaskStateBase::Forget() {
  std::exception_ptr report;
  {
    std::lock_guard lock(_mutex);
    _forgotten = true;
    report = TakeReportLocked();
  }
  if (report) ReportUnobservedTaskFailure(std::move(report));
}

// A failure is unobserved once it is known and nobody can look at it any more.
std::exception_ptr TaskStateBase::TakeReportLocked() {
  if (_status != TaskStatus::Faulted || _observed || _reported) return nullptr;
  // A task that faults with one handle left and no awaiter yields null here; releasing that handle
  // makes the count 0 and the failure is returned, once.
  if (!_forgotten && _handles > 0) return nullptr;
  _reported = true;
  return _failure;
}

}  // namespace detail
}  // namespace engine
