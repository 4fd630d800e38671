#pragma once
// Templates: named builder functions that make an object tree.
#include <functional>
#include <optional>
#include <string>

#include "engine/math/vector.hpp"

namespace engine {

class GameObject;
class Transform;

struct Prefab {
  std::string name;
  std::function<void(GameObject& root)> build;  // adds components and children to the root
};

struct InstantiateParams {
  Transform* parent = nullptr;
  std::optional<Vector3> position;     // world position
  std::optional<Quaternion> rotation;  // world rotation
};

// Builds a new tree named after the prefab; its creation hooks (OnCreate, OnActivated) have run when
// this returns. A builder that throws leaves no half-built object: the exception propagates.
GameObject& Instantiate(const Prefab& prefab, InstantiateParams params = {});
GameObject& Instantiate(const Prefab& prefab, Transform* parent);
GameObject& Instantiate(const Prefab& prefab, Vector3 position, Quaternion rotation, Transform* parent = nullptr);

}  // namespace engine
