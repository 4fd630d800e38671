#pragma once
// A multicast event: handlers run in subscription order, each inside the hook guard. Subscribing or
// unsubscribing from inside a handler is safe: a handler removed during a raise is not called, one
// added during a raise is first called by the next raise.
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include "engine/core/guard.hpp"

namespace engine {

using SubscriptionId = uint64_t;

template <class... Args>
class Event {
 public:
  using Handler = std::function<void(Args...)>;

  SubscriptionId Subscribe(Handler handler) {
    SubscriptionId id = _nextId++;
    _handlers.push_back({id, std::make_shared<Handler>(std::move(handler))});
    return id;
  }
  void Unsubscribe(SubscriptionId id) {
    for (auto it = _handlers.begin(); it != _handlers.end(); ++it)
      if (it->id == id) {
        _handlers.erase(it);
        return;
      }
  }
  void Clear() { _handlers.clear(); }
  size_t Count() const { return _handlers.size(); }

  void Invoke(Args... args) {
    auto snapshot = _handlers;  // ids and shared handlers; removal is checked per call
    for (auto& entry : snapshot) {
      if (!Contains(entry.id)) continue;
      auto handler = entry.handler;
      Guarded([&] { (*handler)(args...); });
    }
  }

 private:
  bool Contains(SubscriptionId id) const {
    for (auto& e : _handlers)
      if (e.id == id) return true;
    return false;
  }
  struct Entry {
    SubscriptionId id;
    std::shared_ptr<Handler> handler;
  };
  std::vector<Entry> _handlers;
  SubscriptionId _nextId = 1;
};

}  // namespace engine
