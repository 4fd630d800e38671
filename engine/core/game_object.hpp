#pragma once
// A named node of a scene: a Transform, a list of components, active flags, layer, tag.
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/object.hpp"
#include "engine/core/object_storage.hpp"
#include "engine/core/scene.hpp"

namespace engine {

class Transform;

// An object's components, Transform first, in the order they were added.
using ComponentList = std::vector<std::unique_ptr<Component>, detail::ObjectAllocator<std::unique_ptr<Component>>>;

class GameObject final : public Object {
 public:
  // A new object in the scene being loaded, or else the active scene. Lives until destroyed.
  static GameObject& Create(std::string name = "GameObject");
  ~GameObject() override;

  const std::string& Name() const override { return _name; }
  void SetName(std::string name) { _name = std::move(name); }
  Transform& GetTransform() const { return *_transform; }
  Scene GetScene() const;

  bool ActiveSelf() const { return _activeSelf; }
  bool ActiveInHierarchy() const { return _activeInHierarchy; }
  void SetActive(bool active);

  int Layer() const { return _layer; }
  void SetLayer(int layer);  // 0..31, throws std::out_of_range otherwise
  const std::string& Tag() const { return *_tag; }
  void SetTag(std::string tag);
  bool CompareTag(std::string_view tag) const { return *_tag == tag; }

  // Adds a component; runs OnCreate and OnActivated before returning when the object is active.
  template <class T, class... Args>
  T& AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>);
    auto owned = std::unique_ptr<T>(new T(std::forward<Args>(args)...));
    T& ref = *owned;
    Attach(std::move(owned), Component::FrameHooksOf<T>());
    return ref;
  }

  template <class T>
  T* GetComponent() const {
    for (auto& c : _components)
      if (c->IsAlive())
        if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    for (auto& c : _components)
      if (c->IsAlive())
        if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    return out;
  }
  // This object first, then its descendants depth-first; inactive objects only when asked.
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  // This object first, then its ancestors; inactive objects only when asked.
  template <class T>
  T* GetComponentInParent(bool includeInactive = false) const;

  const ComponentList& Components() const { return _components; }

  // Made in the object storage beside the Transforms and components of the objects made with it.
  static void* operator new(std::size_t size);
  static void operator delete(void* p, std::size_t size) noexcept;

 private:
  friend class World;
  friend class Transform;
  explicit GameObject(std::string name);
  void Attach(std::unique_ptr<Component> component, uint8_t frameHooks);

  // First, in the room the base leaves after its own fields.
  int _sceneHandle = 0;
  std::string _name;
  // Tags are few and shared: each is kept once, for the program's life (see SetTag).
  const std::string* _tag;
  Transform* _transform = nullptr;
  ComponentList _components;
  uint32_t _worldPlace = 0;  // in the world's list of live objects
  int _layer = 0;
  bool _activeSelf = true;
  bool _activeInHierarchy = true;
  bool _destroyRequested = false;
  bool _tearingDown = false;  // its teardown is under way
};

}  // namespace engine

#include "engine/core/transform.hpp"

namespace engine {

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
  if (includeInactive || _activeInHierarchy)
    if (auto* t = GetComponent<T>()) return t;
  for (size_t i = 0; i < _transform->ChildCount(); ++i)
    if (auto* t = _transform->GetChild(i).GetGameObject().GetComponentInChildren<T>(includeInactive)) return t;
  return nullptr;
}

template <class T>
T* GameObject::GetComponentInParent(bool includeInactive) const {
  for (const Transform* t = _transform; t != nullptr; t = t->Parent()) {
    const GameObject& go = t->GetGameObject();
    if (includeInactive || go.ActiveInHierarchy())
      if (auto* c = go.GetComponent<T>()) return c;
  }
  return nullptr;
}

template <class T>
T* Component::GetComponent() const {
  return _gameObject->GetComponent<T>();
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
  return _gameObject->GetComponentInChildren<T>(includeInactive);
}
template <class T>
T* Component::GetComponentInParent(bool includeInactive) const {
  return _gameObject->GetComponentInParent<T>(includeInactive);
}

}  // namespace engine
