/*
 * Hands callables from any thread to the main thread through a mutex-guarded vector. Posts append,
 * a drain takes the whole vector and runs it unlocked, and closing sets a flag that nothing here
 * clears. The static lookups pick the queue by the calling thread's role.
 */
#include "engine/task/main_thread_queue.hpp"

#include "engine/core/guard.hpp"
#include "engine/task/task_scheduler.hpp"
#include "engine/task/thread_pool.hpp"

namespace engine {

MainThreadQueue::~MainThreadQueue() { Close(); }

bool MainThreadQueue::Post(std::function<void()> fn) {
  {
    std::lock_guard lock(_mutex);
    if (!_closed) {
      _items.push_back(std::move(fn));
      return true;
    }
  }
  return false;  // `fn` is dropped outside the lock
}

void MainThreadQueue::Drain() {
  std::vector<std::function<void()>> batch;
  {
    std::lock_guard lock(_mutex);
    if (_items.empty()) return;
    // Emptying the queue in one swap frees the mutex before an item runs, so an item can post or
    // close without deadlocking.
    batch.swap(_items);
  }
  for (auto& fn : batch) {
    Guarded(fn);
    fn = nullptr;  // what it holds goes now, in order
  }
}

size_t MainThreadQueue::Size() const {
  std::lock_guard lock(_mutex);
  return _items.size();
}

void MainThreadQueue::Close() {
  std::vector<std::function<void()>> dropped;
  {
    std::lock_guard lock(_mutex);
    _closed = true;
    dropped.swap(_items);
  }
  // Captured objects die with the mutex free; one that posts from its destructor gets false.
  dropped.clear();
}

bool MainThreadQueue::IsClosed() const {
  std::lock_guard lock(_mutex);
  return _closed;
}

MainThreadQueue* MainThreadQueue::Current() {
  if (ThreadPool* pool = ThreadPool::CurrentWorkerPool()) return pool->MainQueue();
  if (!IsMainThread()) return nullptr;
  TaskScheduler* scheduler = TaskScheduler::TryCurrent();
  return scheduler != nullptr ? &scheduler->Queue() : nullptr;
}

bool MainThreadQueue::PostToMain(std::function<void()> fn) {
  MainThreadQueue* queue = Current();
  return queue != nullptr && queue->Post(std::move(fn));
}

}  // namespace engine
