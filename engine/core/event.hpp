#pragma once
// A multicast event: handlers run in subscription order, each inside the hook guard. Subscribing or
// unsubscribing from inside a handler is safe: a handler removed during a raise is not called, one
// added during a raise is first called by the next raise. A handler may even destroy the object that
// owns the event: the raise then stops, touching nothing that was freed.
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/guard.hpp"

namespace engine {

using SubscriptionId = uint64_t;

template <class... Args>
class Event {
 public:
  using Handler = std::function<void(Args...)>;

  Event() = default;
  ~Event() { _state->gone = true; }
  // A copy has the same handlers and is raised on its own.
  Event(const Event& other) : _state(std::make_shared<State>(*other._state)) { _state->gone = false; }
  Event& operator=(const Event& other) {
    if (this != &other) {
      _state->gone = true;
      _state = std::make_shared<State>(*other._state);
      _state->gone = false;
    }
    return *this;
  }

  SubscriptionId Subscribe(Handler handler) {
    SubscriptionId id = _state->nextId++;
    _state->handlers.push_back({id, std::make_shared<Handler>(std::move(handler))});
    return id;
  }
  void Unsubscribe(SubscriptionId id) {
    auto& hs = _state->handlers;
    for (auto it = hs.begin(); it != hs.end(); ++it)
      if (it->id == id) {
        hs.erase(it);
        return;
      }
  }
  void Clear() { _state->handlers.clear(); }
  size_t Count() const { return _state->handlers.size(); }

  void Invoke(Args... args) {
    std::shared_ptr<State> state = _state;  // outlives this event if a handler destroys its owner
    auto snapshot = state->handlers;        // removal is checked per call
    for (auto& entry : snapshot) {
      if (state->gone) return;
      if (!state->Contains(entry.id)) continue;
      auto handler = entry.handler;
      Guarded([&] { (*handler)(args...); });
    }
  }

 private:
  struct Entry {
    SubscriptionId id;
    std::shared_ptr<Handler> handler;
  };
  struct State {
    std::vector<Entry> handlers;
    SubscriptionId nextId = 1;
    bool gone = false;
    bool Contains(SubscriptionId id) const {
      for (auto& e : handlers)
        if (e.id == id) return true;
      return false;
    }
  };
  std::shared_ptr<State> _state = std::make_shared<State>();
};

}  // namespace engine
