/*
 * Turns a prefab or a live object into a new tree in the current world. Both main overloads create
 * the root inside a deferred-hooks scope, place it, then fill it through the prefab's builder or
 * the recursive CopyTree. Creation hooks wait until that scope closes, so they meet a finished
 * tree. If filling throws, the root is destroyed while hooks are still deferred and the exception
 * goes on to the caller.
 */
#include "engine/core/prefab.hpp"

#include <stdexcept>
#include <typeinfo>

#include "engine/core/world.hpp"
#include "engine/log/log.hpp"

namespace engine {

GameObject& Instantiate(const Prefab& prefab, InstantiateParams params) {
  World& w = World::Current();
  GameObject* root = nullptr;
  {
    World::DeferHooksScope defer(w);
    root = &w.CreateGameObject(prefab.name);
    try {
      // Parent first: the position and rotation below are world values, and a later SetParent with
      // false would reread them as local ones.
      if (params.parent != nullptr) root->GetTransform().SetParent(params.parent, false);
      if (params.position) root->GetTransform().SetPosition(*params.position);
      if (params.rotation) root->GetTransform().SetRotation(*params.rotation);
      // The builder sees the root already placed; an empty builder leaves a bare object.
      if (prefab.build) prefab.build(*root);
    } catch (...) {
      w.DestroyImmediate(*root);
      throw;
    }
  }
  return *root;
}

GameObject& Instantiate(const Prefab& prefab, Transform* parent) { return Instantiate(prefab, {.parent = parent}); }

GameObject& Instantiate(const Prefab& prefab, Vector3 position, Quaternion rotation, Transform* parent) {
  return Instantiate(prefab, {.parent = parent, .position = position, .rotation = rotation});
}

namespace {

// Copies `original`'s own state and components onto `copy`, then its children under `copy`.
void CopyTree(const GameObject& original, GameObject& copy) {
  copy.SetLayer(original.Layer());
  copy.SetTag(original.Tag());
  copy.SetHideFlags(original.GetHideFlags());
  Transform& from = original.GetTransform();
  Transform& to = copy.GetTransform();
  // Only scale is copied here. Position and rotation are the caller's job, since the root's may be
  // overridden by the params.
  to.SetLocalScale(from.LocalScale());
  for (const auto& component : original.Components()) {
    // The copy already has its own Transform, so the original's is skipped.
    if (!component->IsAlive() || component.get() == &from) continue;
    Component* made = component->CopyTo(copy);
    if (made == nullptr)
      throw std::logic_error("Instantiate: the component " + DemangleTypeName(typeid(*component).name()) +
                             " of '" + original.Name() + "' cannot be copied");
    made->SetEnabled(component->Enabled());
  }
  for (Transform* child : from.Children()) {
    const GameObject& childObject = child->GetGameObject();
    if (!childObject.IsAlive()) continue;
    GameObject& childCopy = World::Current().CreateGameObject(childObject.Name());
    // Attached before the recursion, so a throw deeper down finds this child already under the
    // root that gets destroyed.
    childCopy.GetTransform().SetParent(&to, false);
    childCopy.GetTransform().SetLocalPosition(child->LocalPosition());
    childCopy.GetTransform().SetLocalRotation(child->LocalRotation());
    CopyTree(childObject, childCopy);
  }
  // Looks at the object's own flag: a child inactive only through its parent stays active itself.
  if (!original.ActiveSelf()) copy.SetActive(false);
}

}  // namespace

GameObject& Instantiate(const GameObject& original, InstantiateParams params) {
  if (!original.IsAlive()) throw MissingReferenceError("Instantiate: the original object has been destroyed");
  World& w = World::Current();
  GameObject* root = nullptr;
  {
    World::DeferHooksScope defer(w);
    root = &w.CreateGameObject(original.Name() + "(Clone)");
    try {
      Transform& t = root->GetTransform();
      const Transform& from = original.GetTransform();
      if (params.parent != nullptr) {
        t.SetParent(params.parent, false);
        t.SetLocalPosition(from.LocalPosition());
        t.SetLocalRotation(from.LocalRotation());
      } else {
        // An unscaled, unrotated parent at x=10 and a local x=1 put the copy at x=11.
        t.SetPosition(from.Position());
        t.SetRotation(from.Rotation());
      }
      if (params.position) t.SetPosition(*params.position);
      if (params.rotation) t.SetRotation(*params.rotation);
      CopyTree(original, *root);
    } catch (...) {
      w.DestroyImmediate(*root);
      throw;
    }
  }
  return *root;
}

GameObject& Instantiate(const GameObject& original, Transform* parent) {
  return Instantiate(original, {.parent = parent});
}

}  // namespace engine
