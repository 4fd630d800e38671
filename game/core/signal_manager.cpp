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
// The probes, copied under the lock, so a receiver's own hooks may make new signal types meanwhile.
std::vector<SignalType> KnownTypes() {
  std::lock_guard lock(TypesLock());
  return Types();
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

SignalManager::ReceiverList* SignalManager::Find(SignalKey type) {
  auto it = Signals().find(type);
  return it == Signals().end() ? nullptr : &it->second;
}

void SignalManager::Add(engine::Object& obj) {
  for (const auto& type : detail::KnownTypes())
    if (ISignalListener* receiver = type.probe(obj)) Add(*receiver, type.key);
}

void SignalManager::Remove(engine::Object& obj) {
  for (const auto& type : detail::KnownTypes())
    if (ISignalListener* receiver = type.probe(obj)) Remove(*receiver, type.key);
}

void SignalManager::Add(ISignalListener& recieve, SignalKey type) {
  engine::Ref<ISignalListener> entry(&recieve);
  if (!entry.IsAlive()) throw std::invalid_argument("a signal receiver must be a live engine object (a component)");
  ReceiverList& list = Signals()[type];
  detail::DropDead(list);
  list.push_back(std::move(entry));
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
