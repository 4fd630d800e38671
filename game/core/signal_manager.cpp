#include "game/core/signal_manager.hpp"
#include "engine/core/run_state.hpp"

#include <algorithm>
#include <atomic>
#include <utility>

namespace game {

// The receiver lists belong to one run (the known signal types stay: they come with the code).
const bool SignalManager::kForgottenWithTheRun = engine::OnResetRunState([] { Signals().clear(); });
namespace detail {
namespace {

struct SignalType {
  SignalKey key;
  SignalProbe probe;
};

std::mutex& TypesLock() {
  static std::mutex lock;
  return lock;
}
std::vector<SignalType>& Types() {
  static std::vector<SignalType> types;
  return types;
}
// Calls `f(type)` for each type known as the walk starts. Types are only ever added, so each is read
// under the lock by its place (no copy of the list) and `f` runs outside it: a receiver's own hooks
// may make new signal types meanwhile.
template <class F>
void ForEachKnownType(F&& f) {
  size_t count = 0;
  {
    std::lock_guard lock(TypesLock());
    count = Types().size();
  }
  for (size_t i = 0; i < count; ++i) {
    SignalType type;
    {
      std::lock_guard lock(TypesLock());
      type = Types()[i];
    }
    f(type);
  }
}

void DropDead(SignalManager::ReceiverList& list) {
  std::erase_if(list, [](const engine::Ref<ISignalListener>& r) { return !r.IsAlive(); });
}

}  // namespace

SignalKey NextSignalKey() {
  static std::atomic<SignalKey> next{1};
  return next.fetch_add(1);
}

void RegisterSignalType(SignalKey key, SignalProbe probe) {
  std::lock_guard lock(TypesLock());
  Types().push_back({key, probe});
}

}  // namespace detail

SignalManager::SignalMap& SignalManager::Signals() {
  static SignalMap signals;
  return signals;
}

SignalManager::ReceiverList& SignalManager::SendStack() {
  static ReceiverList stack = [] {
    ReceiverList room;
    room.reserve(64);  // taken with the first receiver, so sends in play do not grow it
    return room;
  }();
  return stack;
}

SignalManager::ReceiverList* SignalManager::Find(SignalKey type) {
  auto it = Signals().find(type);
  return it == Signals().end() ? nullptr : &it->second;
}

void SignalManager::Add(engine::Object& obj) {
  detail::ForEachKnownType([&](const detail::SignalType& type) {
    if (ISignalListener* receiver = type.probe(obj)) Add(*receiver, type.key);
  });
}

void SignalManager::Remove(engine::Object& obj) {
  detail::ForEachKnownType([&](const detail::SignalType& type) {
    if (ISignalListener* receiver = type.probe(obj)) Remove(*receiver, type.key);
  });
}

void SignalManager::Add(ISignalListener& recieve, SignalKey type) {
  engine::Ref<ISignalListener> entry(&recieve);
  if (!entry.IsAlive()) throw std::invalid_argument("a signal receiver must be a live engine object (a component)");
  ReceiverList& list = Signals()[type];
  detail::DropDead(list);
  list.push_back(std::move(entry));
  SendStack();  // its room is made with the first receiver, as the level is built, not by a send in play
}

void SignalManager::Remove(ISignalListener& recieve, SignalKey type) {
  ReceiverList* list = Find(type);
  if (list == nullptr) return;
  detail::DropDead(*list);
  auto it = std::find_if(list->begin(), list->end(),
                         [&](const engine::Ref<ISignalListener>& r) { return r.TryGet() == &recieve; });
  if (it != list->end()) list->erase(it);
}

size_t SignalManager::ReceiverCount(SignalKey type) {
  const ReceiverList* list = Find(type);
  if (list == nullptr) return 0;
  return static_cast<size_t>(std::count_if(list->begin(), list->end(), [](const auto& r) { return r.IsAlive(); }));
}

}  // namespace game
