#pragma once
// A pending asynchronous engine operation (a scene load, a resource load). Completed by the engine on
// the main thread during a later frame; a routine can yield it and a task can await it.
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/guard.hpp"

namespace engine {

class AsyncOperation : public std::enable_shared_from_this<AsyncOperation> {
 public:
  virtual ~AsyncOperation() = default;
  bool IsDone() const { return _done; }
  float Progress() const { return _done ? 1.0f : _progress; }

  // Runs at completion, or at once when already done.
  void OnCompleted(std::function<void(AsyncOperation&)> fn) {
    if (_done) Guarded([&] { fn(*this); });
    else _completed.push_back(std::move(fn));
  }

  // Engine side.
  void SetProgress(float p) { _progress = p; }
  void Complete() {
    if (_done) return;
    _done = true;
    auto callbacks = std::move(_completed);
    _completed.clear();
    for (auto& fn : callbacks) Guarded([&] { fn(*this); });
  }

 private:
  bool _done = false;
  float _progress = 0;
  std::vector<std::function<void(AsyncOperation&)>> _completed;
};

}  // namespace engine
