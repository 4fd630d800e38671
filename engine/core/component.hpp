#pragma once
// Base of every behaviour attached to a game object. Hooks are called by the world, each inside a
// guard: an exception goes to the log's exception channel and the frame goes on.
#include <cstddef>
#include <cstdint>
#include <new>
#include <string>
#include <type_traits>
#include <utility>

#include "engine/core/object.hpp"
#include "engine/core/object_storage.hpp"

namespace engine {

class GameObject;
class Transform;
class Collider;

class Component : public Object {
 public:
  ~Component() override;

  GameObject& GetGameObject() const { return *_gameObject; }
  Transform& GetTransform() const;
  const std::string& Name() const override;

  // The enabled flag; a disabled component gets no frame hooks and is not "active and enabled".
  bool Enabled() const { return _enabled; }
  void SetEnabled(bool enabled);
  bool IsActiveAndEnabled() const { return _activeState; }
  bool HasStarted() const { return _started; }

  template <class T>
  T* GetComponent() const;
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T>
  T* GetComponentInParent(bool includeInactive = false) const;

  // Adds a copy of this component (its editor state, not its run-time state) to `target` and returns
  // it, for Instantiate of a live object; nullptr (the default) when the type cannot be copied. The
  // copy's creation hooks run after the whole tree is copied.
  virtual Component* CopyTo(GameObject& /*target*/) const { return nullptr; }

  // Components are made in the object storage (engine/core/object_storage.hpp), in blocks kept for
  // their size, one after another, rather than each where the heap has room among its object's other
  // parts: a frame phase walks them in creation order, so those it visits lie together in memory.
  static void* operator new(std::size_t size);
  static void operator delete(void* p, std::size_t size) noexcept;
  static void* operator new(std::size_t size, std::align_val_t align) { return detail::ObjectStorage::Allocate(size, align); }
  static void operator delete(void* p, std::size_t size, std::align_val_t align) noexcept {
    detail::ObjectStorage::Free(p, size, align);
  }

  // The per-frame hooks a type has (it or a base between it and Component overrides them): a frame
  // phase visits only the components that have its hook. The trigger hooks are one more bit: the
  // physics tells a trigger contact only to the components that have one of them.
  enum FrameHook : uint8_t { kPhysicsStepHook = 1, kFrameUpdateHook = 2, kLateFrameUpdateHook = 4, kTriggerHooks = 8 };
  static constexpr int kFrameHookCount = 3;  // the frame phases' hooks (the low bits)
  template <class T>
  static constexpr uint8_t FrameHooksOf() {
    // A hook named through T is either Component's own (the type of a pointer to it says so) or an
    // override; an override that is not public cannot even be named here, which says the same.
    uint8_t hooks = 0;
    if (!requires { requires std::is_same_v<decltype(&T::OnPhysicsStep), void (Component::*)()>; }) hooks |= kPhysicsStepHook;
    if (!requires { requires std::is_same_v<decltype(&T::OnFrameUpdate), void (Component::*)()>; }) hooks |= kFrameUpdateHook;
    if (!requires { requires std::is_same_v<decltype(&T::OnLateFrameUpdate), void (Component::*)()>; })
      hooks |= kLateFrameUpdateHook;
    using TriggerHook = void (Component::*)(Collider&);
    if (!requires { requires std::is_same_v<decltype(&T::OnTriggerEntered), TriggerHook>; } ||
        !requires { requires std::is_same_v<decltype(&T::OnTriggerStaying), TriggerHook>; } ||
        !requires { requires std::is_same_v<decltype(&T::OnTriggerExited), TriggerHook>; })
      hooks |= kTriggerHooks;
    return hooks;
  }

 protected:
  Component() = default;
  explicit Component(std::shared_ptr<detail::Life> life) : Object(std::move(life)) {}

  virtual void OnCreate() {}
  virtual void OnStart() {}
  virtual void OnActivated() {}
  virtual void OnDeactivated() {}
  virtual void OnFrameUpdate() {}
  virtual void OnLateFrameUpdate() {}
  virtual void OnPhysicsStep() {}
  virtual void OnDestroyed() {}
  virtual void OnAppPause(bool /*paused*/) {}
  virtual void OnAppQuit() {}
  virtual void OnTriggerEntered(Collider& /*other*/) {}
  virtual void OnTriggerStaying(Collider& /*other*/) {}
  virtual void OnTriggerExited(Collider& /*other*/) {}

 private:
  friend class World;
  friend class GameObject;
  friend class ComponentHooks;

  static constexpr uint32_t kNotListed = UINT32_MAX;
  static constexpr uint32_t kJoining = 0x80000000u;  // a place among those joining a hook's list

  // Ordered to fill the room the base leaves, so a component takes 80 bytes and what a type adds
  // starts a quarter into its second cache line (a Transform fits what a teardown reads in two lines).
  uint32_t _startPlace = 0;  // in the world's start queue, while _startQueued
  GameObject* _gameObject = nullptr;
  uint64_t _sequence = 0;       // creation order in its world
  uint32_t _registryIndex = 0;  // in the world's registry of components
  uint32_t _hookPlace[kFrameHookCount] = {kNotListed, kNotListed, kNotListed};
  uint8_t _frameHooks = kPhysicsStepHook | kFrameUpdateHook | kLateFrameUpdateHook | kTriggerHooks;
  bool _enabled = true;
  bool _created = false;      // OnCreate has run
  bool _activeState = false;  // OnActivated has run and OnDeactivated not yet
  bool _started = false;
  bool _startQueued = false;
  bool _destroyRequested = false;
  bool _tearingDown = false;  // its OnDeactivated / OnDestroyed are being told
};

// Lets engine modules (physics, tests) call the protected hooks through the same guard the world uses.
class ComponentHooks {
 public:
  // False when the component's type overrides none of the trigger hooks: telling it would do nothing.
  static bool HearsTriggers(const Component& c) { return (c._frameHooks & Component::kTriggerHooks) != 0; }
  static void TriggerEntered(Component& c, Collider& other);
  static void TriggerStaying(Component& c, Collider& other);
  static void TriggerExited(Component& c, Collider& other);
};

}  // namespace engine
