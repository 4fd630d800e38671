#pragma once
// Base of every behaviour attached to a game object. Hooks are called by the world, each inside a
// guard: an exception goes to the log's exception channel and the frame goes on.
#include <string>

#include "engine/core/object.hpp"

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

 protected:
  Component() = default;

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

  GameObject* _gameObject = nullptr;
  size_t _registryIndex = 0;
  bool _enabled = true;
  bool _created = false;      // OnCreate has run
  bool _activeState = false;  // OnActivated has run and OnDeactivated not yet
  bool _started = false;
  bool _startQueued = false;
  bool _destroyRequested = false;
};

// Lets engine modules (physics, tests) call the protected hooks through the same guard the world uses.
class ComponentHooks {
 public:
  static void TriggerEntered(Component& c, Collider& other);
  static void TriggerStaying(Component& c, Collider& other);
  static void TriggerExited(Component& c, Collider& other);
};

}  // namespace engine
