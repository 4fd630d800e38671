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
//
// The quitting mark belongs to the world (the run): a new world, such as the next test's, starts
// with no type quitting.
#include <mutex>
#include <set>
#include <typeindex>
#include <stdexcept>
#include <string>

#include "engine/core/world.hpp"
#include "engine/log/log.hpp"
#include "engine/task/main_thread_queue.hpp"

namespace game {

// The singleton types of a world that have had an instance destroyed.
struct SingletonQuitting final : engine::IWorldService {
  explicit SingletonQuitting(engine::World& /*world*/) {}
  std::set<std::type_index> types;
};

template <class T>
class Singleton : public engine::Component {
 public:
  static T* Instance() {
    if (!engine::MainThreadQueue::IsMainThread())
      throw std::logic_error("Singleton<" + engine::TypeNameOf<T>() + ">::Instance is for the main thread only");
    std::lock_guard lock(Lock());
    if (!_instance.IsAlive() && !Quitting()) {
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
    return Quitting();
  }

 protected:
  void OnDestroyed() override {
    std::lock_guard lock(Lock());
    engine::World::Current().GetService<SingletonQuitting>().types.insert(typeid(T));
  }

 private:
  // Made when the class is first used.
  static std::recursive_mutex& Lock() {
    static std::recursive_mutex lock;
    return lock;
  }

  static bool Quitting() {
    auto* state = engine::World::Current().TryGetService<SingletonQuitting>();
    return state != nullptr && state->types.contains(typeid(T));
  }

  static inline engine::Ref<T> _instance;
};

}  // namespace game
