#pragma once
// Typed signals between game objects. A receiver implements ISignal<T> for each signal type T it takes
// and is registered for every one of them by `SignalManager::Add(obj)` (CachedBehaviour does it from
// its activation hook; other receivers call Add and Remove themselves). `Send<T>(value)` calls
// `ExecutionSignal(value)` on the receivers of T in registration order.
//
// A delivery walks a snapshot of the receivers taken when it begins: a receiver registered during it
// is not called in it, one removed during it is still called, one destroyed outright is skipped.
// An exception thrown by a receiver is not caught here: it ends the delivery and reaches the sender.
//
// Receivers are engine objects (components), held through weak references. All of it is class-level
// and lives for the run; main thread only.
#include <cstddef>
#include <mutex>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/object.hpp"
#include "engine/log/log.hpp"
#include "game/core/singleton.hpp"

namespace game {

// Marker of signal receivers.
class ISignalListener {
 public:
  virtual ~ISignalListener() = default;
};

// The integer that identifies a signal type for the run.
using SignalKey = int;

namespace detail {
SignalKey NextSignalKey();
template <class T>
SignalKey SignalKeyOf() {
  static const SignalKey key = NextSignalKey();
  return key;
}
// The receiver of type T inside an object, or nullptr.
using SignalProbe = ISignalListener* (*)(engine::Object&);
// Made known by the first construction of an ISignal<T>, so Add(obj) can find every signal type
// an object receives.
void RegisterSignalType(SignalKey key, SignalProbe probe);
}  // namespace detail

template <class T>
class ISignal : public virtual ISignalListener {
 public:
  virtual void ExecutionSignal(T arg) = 0;

 protected:
  ISignal() {
    static const bool known = (detail::RegisterSignalType(detail::SignalKeyOf<T>(), &Probe), true);
    (void)known;
  }

 private:
  static ISignalListener* Probe(engine::Object& obj) {
    ISignal* receiver = dynamic_cast<ISignal*>(&obj);
    return receiver;
  }
};

// The map's own integer comparer: equality of the two keys, and the key as its hash.
struct FastDict {
  bool operator()(SignalKey a, SignalKey b) const { return a == b; }
  size_t operator()(SignalKey key) const { return static_cast<size_t>(static_cast<unsigned>(key)); }
};

class SignalManager : public Singleton<SignalManager> {
 public:
  using ReceiverList = std::vector<engine::Ref<ISignalListener>>;
  using SignalMap = std::unordered_map<SignalKey, ReceiverList, FastDict, FastDict>;

  // For every ISignal<T> the object implements: the per-type Add / Remove with T's key.
  static void Add(engine::Object& obj);
  static void Remove(engine::Object& obj);
  // Appends the receiver to the list of the type (made on first use; no test for duplicates).
  static void Add(ISignalListener& recieve, SignalKey type);
  // Removes the receiver's first occurrence from the list of the type, when there is one.
  static void Remove(ISignalListener& recieve, SignalKey type);

  template <class T>
  static SignalKey TypeKey() {
    return detail::SignalKeyOf<T>();
  }

  template <class T>
  static void Send(T val) {
    ReceiverList* list = Find(TypeKey<T>());
    if (list == nullptr) return;
    const size_t count = list->size();
    if (count == 0) return;
    // The receivers as they are now (a receiver may change the list or send again), on a stack that
    // nested sends share and that keeps its room.
    ReceiverList& stack = SendStack();
    const size_t base = stack.size();
    stack.insert(stack.end(), list->begin(), list->begin() + static_cast<std::ptrdiff_t>(count));
    struct Pop {
      ReceiverList& stack;
      size_t base;
      ~Pop() { stack.resize(base); }
    } pop{stack, base};
    for (size_t i = base; i < base + count; ++i) {
      ISignalListener* listener = stack[i].TryGet();
      if (listener == nullptr) continue;
      auto* receiver = dynamic_cast<ISignal<T>*>(listener);
      if (receiver == nullptr)
        throw std::logic_error("a receiver registered for " + engine::TypeNameOf<T>() + " does not implement ISignal<" +
                               engine::TypeNameOf<T>() + ">");
      receiver->ExecutionSignal(val);
    }
  }

  // Live receivers of T (inspection and tests).
  template <class T>
  static size_t ReceiverCount() {
    return ReceiverCount(TypeKey<T>());
  }
  static size_t ReceiverCount(SignalKey type);
  // Whether a list has been made for the type (lists are never removed, also when empty).
  static bool HasList(SignalKey type) { return Find(type) != nullptr; }

 private:
  static SignalMap& Signals();
  static ReceiverList* Find(SignalKey type);
  static ReceiverList& SendStack();
  static const bool kForgottenWithTheRun;  // registers the reset of the class-level state above
};

}  // namespace game
