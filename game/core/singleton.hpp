#pragma once
// The game's own singleton base, lazily created and kept across scene loads. It shares nothing with
// the SDK's VexoSingleton.
//
// `Instance()` takes T's lock for the whole lookup: the live kept instance; otherwise the first active
// T in the loaded scenes; otherwise a new scene object "[SINGLETON]<full type name>" (for example
// "[SINGLETON]game::SoundManager") with a T on it, kept across scene loads. Once any T component has
// been destroyed (`OnDestroyed`), T counts as quitting: a missing or destroyed instance is neither
// looked for nor made again, and the lookup gives nullptr; a live kept instance is still returned.
//
// Threads: the lock keeps T's class-level state whole, but the lookup itself finds and makes engine
// objects, which live on the main thread only; so `Instance()` called from any other thread throws
// std::logic_error instead of racing with the frame. The lock is recursive, so a T whose creation
// hooks look the instance up again does not deadlock.
#include <mutex>
#include <stdexcept>
#include <string>

#include "engine/core/world.hpp"
#include "engine/log/log.hpp"
#include "engine/task/main_thread_queue.hpp"

namespace game {

template <class T>
class Singleton : public engine::Component {
 public:
  static T* Instance() {
    if (!engine::MainThreadQueue::IsMainThread())
      throw std::logic_error("Singleton<" + engine::TypeNameOf<T>() + ">::Instance is for the main thread only");
    std::lock_guard lock(Lock());
    if (!_instance.IsAlive() && !isApplicationQuitting) {
      if (T* found = engine::FindFirstObjectOfType<T>()) {
        _instance = found;
      } else {
        engine::GameObject& go = engine::GameObject::Create("[SINGLETON]" + engine::TypeNameOf<T>());
        T& added = go.AddComponent<T>();
        _instance = &added;
        engine::DontDestroyOnLoad(go);
      }
    }
    return _instance.TryGet();
  }

  // True once any T has been destroyed.
  static bool IsApplicationQuitting() {
    std::lock_guard lock(Lock());
    return isApplicationQuitting;
  }

 protected:
  void OnDestroyed() override {
    std::lock_guard lock(Lock());
    isApplicationQuitting = true;
  }

 private:
  // Made when the class is first used.
  static std::recursive_mutex& Lock() {
    static std::recursive_mutex lock;
    return lock;
  }

  static inline engine::Ref<T> _instance;
  static inline bool isApplicationQuitting = false;
};

}  // namespace game
