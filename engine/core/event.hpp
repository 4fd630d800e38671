#pragma once
// A multicast event: handlers run in subscription order, each inside the hook guard. Subscribing or
// unsubscribing from inside a handler is safe: a handler removed during a raise is not called, one
// added during a raise is first called by the next raise. A handler may even destroy the object that
// owns the event: the raise then stops, touching nothing that was freed.
//
// An event made with room (Reserve) subscribes that many handlers without allocating, as long as each
// fits in std::function's own room (a lambda holding a pointer or two does), and keeps the room of a
// handler unsubscribed for the next one: an object that subscribes each time it is enabled and
// unsubscribes each time it is disabled costs nothing in play.
#include <cstddef>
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
  Event(const Event& other) : _state(CopyOf(*other._state)) {}
  Event& operator=(const Event& other) {
    if (this != &other) {
      _state->gone = true;
      _state = CopyOf(*other._state);
    }
    return *this;
  }

  // Room for `handlers` subscriptions in all (those there are count).
  void Reserve(size_t handlers) {
    State& s = *_state;
    s.handlers.reserve(handlers);
    s.spare.reserve(handlers);
    while (s.handlers.size() + s.spare.size() < handlers) s.spare.push_back(std::make_shared<Handler>());
  }

  SubscriptionId Subscribe(Handler handler) {
    State& s = *_state;
    SubscriptionId id = s.nextId++;
    std::shared_ptr<Handler> block;
    if (!s.spare.empty()) {
      block = std::move(s.spare.back());
      s.spare.pop_back();
      *block = std::move(handler);
    } else {
      block = std::make_shared<Handler>(std::move(handler));
    }
    s.handlers.push_back({id, std::move(block)});
    return id;
  }
  void Unsubscribe(SubscriptionId id) {
    auto& hs = _state->handlers;
    for (auto it = hs.begin(); it != hs.end(); ++it)
      if (it->id == id && !it->removed) {
        _state->Remove(it);
        return;
      }
  }
  void Clear() {
    if (_state->raising == 0) {
      for (Entry& e : _state->handlers) _state->Recycle(e.handler);
      _state->handlers.clear();
    } else
      for (auto it = _state->handlers.begin(); it != _state->handlers.end(); ++it) _state->Remove(it);
  }
  size_t Count() const {
    size_t n = 0;
    for (const Entry& e : _state->handlers) n += e.removed ? 0 : 1;
    return n;
  }

  // Walks the handlers in place (no copy of the list): while a raise runs, a removed handler is only
  // marked, and the list is compacted when the outermost raise ends; one added is past the raise's end.
  void Invoke(Args... args) {
    std::shared_ptr<State> state = _state;  // outlives this event if a handler destroys its owner
    const size_t count = state->handlers.size();
    struct Raising {
      State& s;
      explicit Raising(State& st) : s(st) { ++s.raising; }
      ~Raising() {
        if (--s.raising == 0 && s.anyRemoved) {
          for (Entry& e : s.handlers)
            if (e.removed) s.Recycle(e.handler);
          std::erase_if(s.handlers, [](const Entry& e) { return e.removed; });
          s.anyRemoved = false;
        }
      }
    } raising(*state);
    for (size_t i = 0; i < count && !state->gone; ++i) {
      if (state->handlers[i].removed) continue;
      std::shared_ptr<Handler> handler = state->handlers[i].handler;  // the list may move under the call
      Guarded([&] { (*handler)(args...); });
    }
  }

 private:
  struct Entry {
    SubscriptionId id;
    std::shared_ptr<Handler> handler;
    bool removed = false;  // unsubscribed during a raise; erased when the raise ends
  };
  struct State {
    std::vector<Entry> handlers;
    // Handler blocks held by no one, for the next subscriptions; at most as many as Reserve made room for.
    std::vector<std::shared_ptr<Handler>> spare;
    SubscriptionId nextId = 1;
    bool gone = false;
    int raising = 0;  // raises running on this list (a handler may raise the event again)
    bool anyRemoved = false;
    // A removed handler's block: its callable (and what it holds) goes now; the block is kept when
    // there is room for it and nobody else holds it (a copy of the event, a raise running it).
    void Recycle(std::shared_ptr<Handler>& block) {
      if (block == nullptr) return;
      if (block.use_count() == 1 && spare.size() < spare.capacity()) {
        *block = nullptr;
        spare.push_back(std::move(block));
      }
      block.reset();
    }
    void Remove(typename std::vector<Entry>::iterator it) {
      if (raising == 0) {
        Recycle(it->handler);
        handlers.erase(it);
      } else {
        it->removed = true;
        anyRemoved = true;
      }
    }
  };
  static std::shared_ptr<State> CopyOf(const State& other) {
    auto state = std::make_shared<State>();
    state->nextId = other.nextId;
    for (const Entry& e : other.handlers)
      if (!e.removed) state->handlers.push_back({e.id, e.handler});
    return state;
  }

  std::shared_ptr<State> _state = std::make_shared<State>();
};

}  // namespace engine
