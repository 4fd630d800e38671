#pragma once
// One-argument events that components expose: persistent listeners (wired by the build's builder
// code, the counterpart of editor wiring) and run-time listeners added and removed by code.
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/guard.hpp"

namespace vexo {

template <class T>
class VexoEventHandle {
 public:
  using Listener = std::function<void(T)>;
  using ListenerId = uint64_t;

  // Run-time listeners: the same callable added twice is called twice; each add has its own id.
  ListenerId AddListener(Listener listener) {
    ListenerId id = _nextId++;
    _runtime.push_back({id, std::move(listener)});
    return id;
  }
  void RemoveListener(ListenerId id) {
    std::erase_if(_runtime, [&](const Entry& e) { return e.id == id; });
  }
  void RemoveAllListeners() { _runtime.clear(); }

  // Persistent listeners belong to the owning component's data.
  void AddPersistentListener(Listener listener) { _persistent.push_back(std::move(listener)); }
  size_t ListenerCount() const { return _persistent.size() + _runtime.size(); }

  // Persistent listeners first, then run-time ones in the order added; each call is guarded.
  void Invoke(T value) {
    auto persistent = _persistent;
    auto runtime = _runtime;
    for (auto& l : persistent) engine::Guarded([&] { l(value); });
    for (auto& e : runtime) engine::Guarded([&] { e.fn(value); });
  }

 private:
  struct Entry {
    ListenerId id;
    Listener fn;
  };
  std::vector<Listener> _persistent;
  std::vector<Entry> _runtime;
  ListenerId _nextId = 1;
};

using VexoEventHandleBool = VexoEventHandle<bool>;
using VexoEventHandleFloat = VexoEventHandle<float>;
using VexoEventHandleString = VexoEventHandle<std::string>;

}  // namespace vexo
