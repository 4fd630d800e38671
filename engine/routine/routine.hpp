#pragma once
// Timed sequences: step-wise routines that run on a host component, one step per wait.
//
//   Routine Blink(Ref<Renderer> r) {
//     for (int i = 0; i < 3; ++i) {
//       r->SetVisible(false);
//       co_yield WaitForSeconds{0.5f};   // scaled time
//       r->SetVisible(true);
//       co_yield nullptr;                // the next frame
//     }
//   }
//   RoutineHandle h = StartRoutine(*this, Blink(renderer));   // runs the first step at once
//
// A step may yield:
//   nullptr / WaitNextFrame{}  goes on after OnFrameUpdate of the next frame
//   WaitForSeconds{s}          goes on after OnFrameUpdate of the first frame at which s scaled
//                              seconds have passed (never while the time scale is 0)
//   WaitForFixedUpdate{}       goes on after the next physics step (its simulation and triggers)
//   WaitForEndOfFrame{}        goes on at the end of this frame, before deferred destroys
//   a std::shared_ptr to an AsyncOperation (or derived): goes on after OnFrameUpdate of the frame in
//                              which the operation is done (that frame, when it is done already)
//   a nested Routine           runs it at once, within this sequence; the outer goes on as soon
//                              as the nested one has ended
//
// A Routine is a handle to one enumerator object: copies share it, and StopRoutine(host, routine)
// stops the sequence started from that same object. A sequence ends when its last step returns, when
// it is stopped, when its host's object is deactivated or destroyed, or when a step throws (the
// exception goes to the log's exception channel; other sequences go on). Never capture `this` in a
// coroutine lambda: write routines as free or member functions and pass what they need.
#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <memory>
#include <type_traits>

#include "engine/core/async_operation.hpp"
#include "engine/core/component.hpp"
#include "engine/routine/block_pool.hpp"

namespace engine {

struct WaitNextFrame {};
struct WaitForEndOfFrame {};
struct WaitForFixedUpdate {};
struct WaitForSeconds {
  float seconds = 0;  // scaled seconds
};

class Routine;

// Yields a nested routine whose failure ends only that routine: the exception is logged and the
// outer one goes on as if the nested one had ended.
struct GuardedRoutine;

namespace detail {

enum class RoutineWait : uint8_t { NextFrame, EndOfFrame, FixedUpdate, Seconds, Operation, Nested };

struct RoutineFrame;

// The size of the coroutine frame made last on this thread: a promise reads it as its routine object
// is made, just after its own frame.
inline thread_local std::size_t tLastFrameBytes = 0;

struct RoutinePromise {
  RoutineWait wait = RoutineWait::NextFrame;
  float seconds = 0;
  std::shared_ptr<AsyncOperation> operation;
  std::shared_ptr<RoutineFrame> nested;
  std::exception_ptr failure;
  bool inSequence = false;  // driven by a running sequence
  bool guarded = false;     // a failure ends only this routine (it was yielded as GuardedRoutine)
  std::size_t frameBytes = 0;  // this routine's frame, as the pool gave it

  // Coroutine frames come from the routine block pool (see block_pool.hpp).
  static void* operator new(std::size_t bytes) {
    void* frame = BlockPool::Allocate(bytes);
    tLastFrameBytes = bytes;
    return frame;
  }
  static void operator delete(void* frame, std::size_t bytes) noexcept { BlockPool::Free(frame, bytes); }

  Routine get_return_object();
  std::suspend_always initial_suspend() noexcept { return {}; }  // the first step runs when started
  std::suspend_always final_suspend() noexcept { return {}; }
  void return_void() noexcept {}
  void unhandled_exception() noexcept { failure = std::current_exception(); }

  std::suspend_always yield_value(std::nullptr_t) noexcept { return Set(RoutineWait::NextFrame); }
  std::suspend_always yield_value(WaitNextFrame) noexcept { return Set(RoutineWait::NextFrame); }
  std::suspend_always yield_value(WaitForEndOfFrame) noexcept { return Set(RoutineWait::EndOfFrame); }
  std::suspend_always yield_value(WaitForFixedUpdate) noexcept { return Set(RoutineWait::FixedUpdate); }
  std::suspend_always yield_value(WaitForSeconds w) noexcept {
    seconds = w.seconds;
    return Set(RoutineWait::Seconds);
  }
  template <class Op>
    requires std::is_base_of_v<AsyncOperation, Op>
  std::suspend_always yield_value(std::shared_ptr<Op> op) noexcept {
    if (!op) return Set(RoutineWait::NextFrame);  // a null operation waits one frame, like null
    operation = std::move(op);
    return Set(RoutineWait::Operation);
  }
  std::suspend_always yield_value(Routine routine) noexcept;
  std::suspend_always yield_value(GuardedRoutine routine) noexcept;

  // Routines yield; they do not co_await (use a Task for that).
  template <class A>
  void await_transform(A&&) = delete;

 private:
  std::suspend_always Set(RoutineWait w) noexcept {
    wait = w;
    return {};
  }
};

// Owns the coroutine frame; shared by every copy of the Routine and by the sequence running it.
struct RoutineFrame {
  explicit RoutineFrame(std::coroutine_handle<RoutinePromise> h) : handle(h) {}
  RoutineFrame(const RoutineFrame&) = delete;
  RoutineFrame& operator=(const RoutineFrame&) = delete;
  ~RoutineFrame() { handle.destroy(); }
  std::coroutine_handle<RoutinePromise> handle;
};

}  // namespace detail

class Routine {
 public:
  using promise_type = detail::RoutinePromise;

  Routine() = default;
  explicit Routine(std::shared_ptr<detail::RoutineFrame> frame) : _frame(std::move(frame)) {}

  bool IsValid() const { return _frame != nullptr; }
  // Its last step has run (or it threw).
  bool IsDone() const { return _frame && _frame->handle.done(); }
  // The same enumerator object.
  friend bool operator==(const Routine& a, const Routine& b) { return a._frame == b._frame; }

  const std::shared_ptr<detail::RoutineFrame>& Frame() const { return _frame; }

 private:
  std::shared_ptr<detail::RoutineFrame> _frame;
};

inline Routine detail::RoutinePromise::get_return_object() {
  frameBytes = tLastFrameBytes;
  return Routine(std::allocate_shared<RoutineFrame>(PoolAllocator<RoutineFrame>(),
                                                    std::coroutine_handle<RoutinePromise>::from_promise(*this)));
}
inline std::suspend_always detail::RoutinePromise::yield_value(Routine routine) noexcept {
  if (!routine.IsValid()) return Set(RoutineWait::NextFrame);
  nested = routine.Frame();
  return Set(RoutineWait::Nested);
}

struct GuardedRoutine {
  Routine routine;
};

inline std::suspend_always detail::RoutinePromise::yield_value(GuardedRoutine g) noexcept {
  if (g.routine.IsValid()) g.routine.Frame()->handle.promise().guarded = true;
  return yield_value(std::move(g.routine));
}

// Identifies one running sequence. An empty handle (no sequence) is false.
class RoutineHandle {
 public:
  RoutineHandle() = default;
  explicit RoutineHandle(uint64_t id) : _id(id) {}
  uint64_t Id() const { return _id; }
  explicit operator bool() const { return _id != 0; }
  friend bool operator==(RoutineHandle a, RoutineHandle b) { return a._id == b._id; }

 private:
  uint64_t _id = 0;
};

// Room in the routine pool for `count` routines made like `sample` (the same function: its frame and
// its shared owner), at least that many waiting: a level's builder reserves for what it will start in
// play, so that starting them takes nothing from the heap. The sample itself is not started.
void ReserveRoutines(const Routine& sample, std::size_t count);

// On the current world. Starting runs the first step at once and returns the handle of the sequence;
// on an inactive host it writes an error line and returns an empty handle; on a destroyed host it
// throws MissingReferenceError. A routine object already running in a sequence is not started twice
// (error line, empty handle).
RoutineHandle StartRoutine(Component& host, Routine routine);
// Stops that sequence only; a finished or empty handle stops nothing.
void StopRoutine(RoutineHandle handle);
// Stops the sequence of `host` started from this same routine object; another object stops nothing.
void StopRoutine(Component& host, const Routine& routine);
void StopAllRoutines(Component& host);
bool IsRoutineRunning(RoutineHandle handle);

}  // namespace engine
