#pragma once
// A static event whose subscriber list may be changed from any thread: the list is an immutable vector
// swapped by compare-and-exchange (retried until it succeeds), and a raise walks the list it loaded
// at its start, so a subscriber added or removed during a raise takes effect from the next raise.
//
// A subscriber is a VexoDelegate, identified by its function and target object (like a bound method):
//   VexoDelegate<VexoGameEvent>(&FreeFunction)             the function itself
//   VexoDelegate<VexoGameEvent>::Bind(this, &T::Handler)   the method on that object; a call after an
//                                                         engine object has been destroyed does nothing
//   VexoDelegate<VexoGameEvent>::From(lambda)              this delegate and its copies only
// Subscribing one delegate twice calls it twice; unsubscribing removes its last subscription and does
// nothing when it is not subscribed. Raising does not guard the calls: a failure propagates to the
// caller and the subscribers after it are not called.
#include <atomic>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

#include "engine/core/object.hpp"

namespace vexo {

namespace detail {
// One counter for every delegate made from a callable, whatever its type.
inline uint64_t NextDelegateId() {
  static std::atomic<uint64_t> next{1};
  return next.fetch_add(1);
}
}  // namespace detail

template <class... Args>
class VexoDelegate {
 public:
  using Function = void (*)(Args...);

  VexoDelegate(Function fn)  // NOLINT(google-explicit-constructor): a function converts like in C#
      : _call([fn](Args... args) { fn(std::forward<Args>(args)...); }), _key(KeyOf(fn)) {}

  template <class T>
  static VexoDelegate Bind(T* target, void (T::*method)(Args...)) {
    VexoDelegate d;
    if constexpr (std::is_base_of_v<engine::Object, T>) {
      engine::Ref<T> ref(target);
      d._call = [ref, method](Args... args) {
        if (T* t = ref.TryGet()) (t->*method)(std::forward<Args>(args)...);
      };
    } else {
      d._call = [target, method](Args... args) { (target->*method)(std::forward<Args>(args)...); };
    }
    d._target = target;
    d._key = KeyOf(method);
    return d;
  }

  template <class F>
  static VexoDelegate From(F&& f) {
    VexoDelegate d;
    d._call = std::function<void(Args...)>(std::forward<F>(f));
    d._key = "#" + std::to_string(detail::NextDelegateId());
    return d;
  }

  void operator()(Args... args) const { _call(std::forward<Args>(args)...); }
  bool operator==(const VexoDelegate& other) const { return _target == other._target && _key == other._key; }

 private:
  VexoDelegate() = default;

  // The function's type and bytes: two delegates of one function (on one target) compare equal.
  template <class P>
  static std::string KeyOf(P pointer) {
    std::string key = typeid(P).name();
    key.push_back('@');
    const auto* bytes = reinterpret_cast<const char*>(&pointer);
    key.append(bytes, sizeof(P));
    return key;
  }

  std::function<void(Args...)> _call;
  const void* _target = nullptr;
  std::string _key;
};

template <class... Args>
class VexoAtomicEvent {
 public:
  using Delegate = VexoDelegate<Args...>;

  void Subscribe(Delegate d) {
    Update([&](std::vector<Delegate>& list) {
      list.push_back(d);
      return true;
    });
  }
  void Unsubscribe(const Delegate& d) {
    Update([&](std::vector<Delegate>& list) {
      for (auto it = list.rbegin(); it != list.rend(); ++it)
        if (*it == d) {
          list.erase(std::next(it).base());
          return true;
        }
      return false;
    });
  }
  // C#-like spelling: event += handler, event -= handler.
  VexoAtomicEvent& operator+=(Delegate d) {
    Subscribe(std::move(d));
    return *this;
  }
  VexoAtomicEvent& operator-=(const Delegate& d) {
    Unsubscribe(d);
    return *this;
  }

  bool HasSubscribers() const { return Count() > 0; }
  size_t Count() const {
    auto list = _list.load();
    return list ? list->size() : 0;
  }
  void Clear() { _list.store(nullptr); }

  // Calls every subscriber of the list as it is now, in subscription order, on the calling thread.
  void Invoke(Args... args) const {
    auto list = _list.load();
    if (!list) return;
    for (const Delegate& d : *list) d(args...);
  }

 private:
  using List = std::vector<Delegate>;

  template <class Change>
  void Update(Change change) {
    std::shared_ptr<const List> current = _list.load();
    while (true) {
      auto next = current ? std::make_shared<List>(*current) : std::make_shared<List>();
      if (!change(*next)) return;  // nothing to change
      std::shared_ptr<const List> replacement = next->empty() ? nullptr : std::shared_ptr<const List>(std::move(next));
      if (_list.compare_exchange_weak(current, replacement)) return;
    }
  }

  std::atomic<std::shared_ptr<const List>> _list;
};

}  // namespace vexo
