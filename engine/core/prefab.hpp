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

// A copy of a live object and everything under it: names (the root's with "(Clone)" added), active
// flags, layers, tags, local transforms and a copy of each component (Component::CopyTo). With a
// parent the copy keeps the original's local position, rotation and scale under it; without one it
// is a root at the original's world position and rotation. The creation hooks run when the whole
// tree is copied, before this returns. A component that cannot be copied throws std::logic_error
// naming the object and its type, and leaves nothing behind; so does a dead original
// (engine::MissingReferenceError).
GameObject& Instantiate(const GameObject& original, InstantiateParams params = {});
GameObject& Instantiate(const GameObject& original, Transform* parent);

}  // namespace engine
