#pragma once
// The way back to the main thread: any thread may post a callable; the task scheduler of the world
// drains the queue on the main thread at the start of the update phase (before update-timing task
// continuations). Items posted while a drain runs wait for the next drain.
#include <atomic>
#include <cstddef>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace engine {

namespace detail {
inline std::atomic<std::thread::id> gMainThread{std::this_thread::get_id()};
inline thread_local std::thread::id tThisThread;  // looked up once per thread
}  // namespace detail

class MainThreadQueue {
 public:
  MainThreadQueue() = default;
  ~MainThreadQueue();  // drops what is still queued
  MainThreadQueue(const MainThreadQueue&) = delete;
  MainThreadQueue& operator=(const MainThreadQueue&) = delete;

  // Any thread. False (and `fn` is dropped) once the queue is closed.
  bool Post(std::function<void()> fn);
  // Main thread: runs the items posted before the call, in posting order, each in the hook guard.
  void Drain();
  size_t Size() const;
  // Refuses further posts and drops the queued items (their destructors run on the calling thread).
  void Close();
  bool IsClosed() const;

  // The queue of the calling thread's world: on a thread-pool worker, the queue its pool posts to;
  // on the main thread, the current world's. Null when there is none.
  static MainThreadQueue* Current();
  // Posts to Current(); false when there is none or it is closed.
  static bool PostToMain(std::function<void()> fn);

  // The main thread is the one that made the current world's task scheduler.
  static bool IsMainThread() {
    std::thread::id& self = detail::tThisThread;
    if (self == std::thread::id()) self = std::this_thread::get_id();
    return self == detail::gMainThread.load(std::memory_order_relaxed);
  }
  static void SetMainThread(std::thread::id id) { detail::gMainThread.store(id, std::memory_order_relaxed); }

 private:
  mutable std::mutex _mutex;
  std::vector<std::function<void()>> _items;
  bool _closed = false;
};

}  // namespace engine
