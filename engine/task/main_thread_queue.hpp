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
inline std::atomic<unsigned> gMainThreadGeneration{1};  // bumped whenever the main thread changes
// Per thread: whether it was the main thread at `generation` (constinit: no lazy-init wrapper, so
// the check on every suspension is two loads).
struct ThreadRole {
  unsigned generation = 0;
  bool isMain = false;
};
inline constinit thread_local ThreadRole tThreadRole{};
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
    detail::ThreadRole& role = detail::tThreadRole;
    const unsigned generation = detail::gMainThreadGeneration.load(std::memory_order_acquire);
    if (role.generation != generation) {
      role.isMain = std::this_thread::get_id() == detail::gMainThread.load(std::memory_order_relaxed);
      role.generation = generation;
    }
    return role.isMain;
  }
  static void SetMainThread(std::thread::id id) {
    detail::gMainThread.store(id, std::memory_order_relaxed);
    detail::gMainThreadGeneration.fetch_add(1, std::memory_order_release);
  }

 private:
  mutable std::mutex _mutex;
  std::vector<std::function<void()>> _items;
  bool _closed = false;
};

}  // namespace engine
