#include "engine/core/prefab.hpp"

#include "engine/core/world.hpp"

namespace engine {

GameObject& Instantiate(const Prefab& prefab, InstantiateParams params) {
  World& w = World::Current();
  GameObject* root = nullptr;
  {
    World::DeferHooksScope defer(w);
    root = &w.CreateGameObject(prefab.name);
    try {
      if (params.parent != nullptr) root->GetTransform().SetParent(params.parent, false);
      if (params.position) root->GetTransform().SetPosition(*params.position);
      if (params.rotation) root->GetTransform().SetRotation(*params.rotation);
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

}  // namespace engine
