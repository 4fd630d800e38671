#pragma once
// Base component of every SDK singleton: one instance per concrete type, found or created on demand,
// optionally placed under the persistent singleton root.
//
// Object names use the type's full C++ name, namespace included: "[Vexo] vexo::VexoEngineUpdateLoop".
// After the application quits, or once every activated component of a type has been destroyed,
// `Instance` warns "Приложение закрывается!<type>" and returns nullptr until a component of that type
// is activated again; `InstantiateSingleton` still creates one.
#include <string>

#include "engine/core/run_state.hpp"
#include "engine/core/world.hpp"
#include "engine/log/log.hpp"
#include "engine/task/task.hpp"
#include "sdk/foundation/vexo_root_for_singletons.hpp"

namespace vexo {

template <class T>
class VexoSingleton : public engine::Component {
 public:
  // The stored live instance; otherwise the first active T found in the loaded scenes; otherwise a new
  // one in the active scene (not under the root). nullptr while closing.
  static T* Instance() {
    if (SApplicationIsQuitting) {
      engine::Log::Warning("Приложение закрывается!" + FullTypeName());
      return _sInstance.TryGet();
    }
    if (!_sInstance.IsAlive()) {
      _sInstance = engine::FindFirstObjectOfType<T>();
      InstantiateSingleton(false);
    }
    return _sInstance.TryGet();
  }

  static bool HasInstance() { return !SApplicationIsQuitting && _sInstance.IsAlive(); }
  static bool IsDestroyed() { return !_sInstance.IsAlive(); }

  // Completes once HasInstance is true: checked at once, then every 10 frames (update timing).
  // No time-out; it never fails.
  static engine::Task<void> WaitInstance() {
    while (!HasInstance()) co_await engine::DelayFrame(10);
  }

  // Creates the instance unless a live one is stored (an existing one is not moved under the root).
  static void InstantiateSingleton(bool root) {
    if (_sInstance.IsAlive()) return;
    auto& go = engine::GameObject::Create(FullTypeName());
    T& added = go.AddComponent<T>();
    _sInstance = &added;
    static_cast<VexoSingleton&>(added).Instantiated();
    go.SetName("[Vexo] " + FullTypeName());
    if (root) static_cast<VexoSingleton&>(added).ToRootForSingletons();
  }

  // The full type name used in object names and the closing warning.
  static std::string FullTypeName() { return engine::TypeNameOf<T>(); }

  // Test support: the stored instance without any side effect.
  static T* StoredInstance() { return _sInstance.TryGet(); }
  static int ActivationCount() { return _count; }
  static bool IsClosing() { return SApplicationIsQuitting; }

 protected:
  static inline bool SApplicationIsQuitting = false;

  void OnCreate() override {
    ForgetWithTheRun();
    if (!_sInstance.IsAlive()) _sInstance = dynamic_cast<T*>(this);
  }
  void OnStart() override {}
  void OnActivated() override {
    ++_count;
    SApplicationIsQuitting = false;
  }
  void OnDestroyed() override {
    _sInstance = nullptr;
    --_count;
    if (_count <= 0) SApplicationIsQuitting = true;
  }
  void OnAppQuit() override {
    _sInstance = nullptr;
    SApplicationIsQuitting = true;
  }
  virtual void Instantiated() {}

  // The instance, the count and the closing flag belong to one run: a reset of the run state (the end
  // of a test) forgets them, so the next run finds no stale instance and is not taken for closing.
  static void ForgetWithTheRun() {
    static const bool registered = engine::OnResetRunState([] {
      _sInstance = nullptr;
      _count = 0;
      SApplicationIsQuitting = false;
    });
    (void)registered;
  }

  // Parents the stored instance under the root (made first when needed), keeping its world position.
  void ToRootForSingletons() {
    // The root is made again when the one recorded has gone, so the instance never lands outside it.
    if (!VexoRootForSingletons::HasInstance() || VexoRootForSingletons::Instance() == nullptr)
      VexoRootForSingletons::Initialize();
    if (T* instance = _sInstance.TryGet()) instance->GetTransform().SetParent(VexoRootForSingletons::Instance(), true);
  }

 private:
  static inline engine::Ref<T> _sInstance;
  static inline int _count = 0;
};

}  // namespace vexo
