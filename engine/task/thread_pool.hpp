#pragma once
// A small fixed pool of worker threads for the hops the task library offers (SwitchToThreadPool,
// RunOnThreadPool). Workers start with the first job and are joined by Shutdown or the destructor.
//
// Only the pool, the main-thread queue and the log may be used from a worker: every engine object is
// main-thread only.
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace engine {

class MainThreadQueue;

class ThreadPool {
 public:
  // `workers` <= 0: a count from the machine (2 to 4). `mainQueue`: where workers post to go back.
  explicit ThreadPool(int workers = 0, MainThreadQueue* mainQueue = nullptr);
  ~ThreadPool();  // Shutdown
  ThreadPool(const ThreadPool&) = delete;
  ThreadPool& operator=(const ThreadPool&) = delete;

  // Any thread. Runs `job` on a worker (inside the hook guard); false once shut down.
  bool Post(std::function<void()> job);
  // Refuses new jobs, lets running jobs finish, drops queued ones (their destructors run here) and
  // joins the workers. Not from a worker of this pool.
  void Shutdown();
  bool IsShutDown() const;
  // Blocks until no job is queued or running (jobs that post more jobs are waited for too). Not from
  // a worker of this pool. Used by deterministic stepping, so that a hop lands in a known frame.
  void WaitIdle();
  int WorkerCount() const { return _workerCount; }
  MainThreadQueue* MainQueue() const { return _mainQueue; }

  // The pool whose worker is the calling thread, or null.
  static ThreadPool* CurrentWorkerPool();

 private:
  void StartLocked();
  void WorkerLoop();

  const int _workerCount;
  MainThreadQueue* const _mainQueue;
  mutable std::mutex _mutex;
  std::condition_variable _wake;
  std::condition_variable _idle;
  int _busy = 0;  // jobs being run
  std::deque<std::function<void()>> _jobs;
  std::vector<std::thread> _threads;
  bool _stopping = false;
};

}  // namespace engine
