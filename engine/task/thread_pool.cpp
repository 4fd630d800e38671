/*
 * Runs posted jobs on a fixed set of threads fed from one queue. Post starts the threads with the
 * first job, WorkerLoop takes jobs in the order they came and counts itself busy meanwhile, and
 * WaitIdle sleeps until the queue and the busy count are both empty. Shutdown sets the stop flag
 * that the others test; one mutex guards the flag, queue, count and thread list.
 */
#include "engine/task/thread_pool.hpp"

#include <algorithm>

#include "engine/core/guard.hpp"

namespace engine {
namespace {
thread_local ThreadPool* tWorkerPool = nullptr;

int DefaultWorkerCount() {
  const auto cores = static_cast<int>(std::thread::hardware_concurrency());
  // hardware_concurrency may return 0 when the count is unknown: 0 - 1 is raised to 2. With 8
  // cores, 7 is cut to 4.
  return std::clamp(cores - 1, 2, 4);
}
}  // namespace

ThreadPool::ThreadPool(int workers, MainThreadQueue* mainQueue)
    : _workerCount(workers > 0 ? workers : DefaultWorkerCount()), _mainQueue(mainQueue) {}

ThreadPool::~ThreadPool() { Shutdown(); }

ThreadPool* ThreadPool::CurrentWorkerPool() { return tWorkerPool; }

bool ThreadPool::Post(std::function<void()> job) {
  {
    std::lock_guard lock(_mutex);
    if (!_stopping) {
      if (_threads.empty()) StartLocked();
      _jobs.push_back(std::move(job));
      _wake.notify_one();
      return true;
    }
  }
  return false;  // `job` is dropped here, outside the lock
}

void ThreadPool::StartLocked() {
  _threads.reserve(static_cast<size_t>(_workerCount));
  for (int i = 0; i < _workerCount; ++i) _threads.emplace_back([this] { WorkerLoop(); });
}

void ThreadPool::WorkerLoop() {
  tWorkerPool = this;
  for (;;) {
    std::function<void()> job;
    {
      std::unique_lock lock(_mutex);
      _wake.wait(lock, [this] { return _stopping || !_jobs.empty(); });
      // Stopping is tested before the queue, so jobs still queued are left for Shutdown to drop.
      if (_stopping) return;
      job = std::move(_jobs.front());
      _jobs.pop_front();
      // Counted under the lock that took the job out, so WaitIdle never finds it neither queued
      // nor running.
      ++_busy;
    }
    Guarded(job);
    job = nullptr;  // its captures go before the pool counts it done
    {
      std::lock_guard lock(_mutex);
      --_busy;
      if (_busy == 0 && _jobs.empty()) _idle.notify_all();
    }
  }
}

void ThreadPool::Shutdown() {
  std::vector<std::thread> threads;
  std::deque<std::function<void()>> dropped;
  {
    std::lock_guard lock(_mutex);
    _stopping = true;
    threads = std::move(_threads);
    _threads.clear();
    _wake.notify_all();
  }
  // Joined without the lock, which a worker needs to count its job done and to see the stop.
  for (auto& t : threads) t.join();
  {
    std::lock_guard lock(_mutex);
    dropped.swap(_jobs);
  }
  // Jobs dropped here may post new jobs while they are destroyed; the pool refuses them.
  dropped.clear();
}

void ThreadPool::WaitIdle() {
  if (tWorkerPool == this) return;  // a worker waiting for itself would never wake
  std::unique_lock lock(_mutex);
  _idle.wait(lock, [this] { return _stopping || (_busy == 0 && _jobs.empty()); });
}

bool ThreadPool::IsShutDown() const {
  std::lock_guard lock(_mutex);
  return _stopping;
}

}  // namespace engine
