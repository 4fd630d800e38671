#pragma once
// Colliders: the shapes that raycasts, overlap queries and trigger contacts see.
//   auto& pad = go.AddComponent<BoxCollider>();  pad.size = {2, 0.2f, 2};  pad.isTrigger = true;
// A collider takes part while it is enabled and its object is active in the hierarchy. Its shape
// follows the object's transform: centre and size are local, rotation is the world rotation, and
// sizes scale with the absolute lossy scale (a sphere by its largest axis). Boxes are oriented boxes;
// capsules are spheres swept along a segment. Shear from rotated non-uniform parents is ignored.
// The physics keeps each shape from the last time its transform (or an ancestor's) changed; a change
// of a shape field (center, radius, size, height, direction) is seen at the latest by the next
// physics step, and at once for a collider added since the last query or step. Main thread only.
#include <cstdint>
#include <optional>

#include "engine/core/component.hpp"
#include "engine/core/transform.hpp"
#include "engine/math/vector.hpp"
#include "engine/physics/shapes_internal.hpp"

namespace engine {

class Rigidbody;
class PhysicsWorld;
struct RaycastHit;

// World-space axis-aligned bounds.
struct Bounds {
  Vector3 min{}, max{};
  Vector3 Center() const { return (min + max) * 0.5f; }
  Vector3 Size() const { return max - min; }
};

class Collider : public Component, private TransformWatcher {
 public:
  ~Collider() override;

  // A trigger reports contacts (OnTriggerEntered/Staying/Exited) and is never pushed.
  bool isTrigger = false;
  Vector3 center{};  // local offset of the shape

  // The rigid body on this object or the nearest ancestor with an active, enabled one; nullptr for a
  // static collider.
  Rigidbody* AttachedRigidbody() const;
  Bounds GetBounds() const;
  // The nearest point of the shape to `point` (the point itself when inside).
  Vector3 ClosestPoint(Vector3 point) const;
  // This collider alone; the direction need not be unit length. Same rules as Physics::Raycast.
  std::optional<RaycastHit> Raycast(Vector3 origin, Vector3 direction, float maxDistance);

  uint64_t CreationOrder() const { return _order; }

 protected:
  Collider();
  virtual detail::WorldShape ComputeShape() const = 0;
  virtual detail::ShapeParams Params() const = 0;

  void OnActivated() final;
  void OnDeactivated() final;
  void OnDestroyed() final;

 private:
  friend class PhysicsWorld;
  void OnTransformChanged(Transform& t) final;

  uint64_t _order;
  PhysicsWorld* _world = nullptr;  // set while registered
  int _proxy = -1;                 // the physics' record of it while registered, else -1
};

class SphereCollider final : public Collider {
 public:
  float radius = 0.5f;

 protected:
  detail::WorldShape ComputeShape() const override;
  detail::ShapeParams Params() const override { return {center, {}, radius, 0, 0}; }

 private:
  friend class PhysicsWorld;
  // The world sphere into a shape that is one already (the physics' copy, kept up to date in place).
  void UpdateSphere(detail::WorldShape& s) const;
};

class BoxCollider final : public Collider {
 public:
  Vector3 size = Vector3::One();  // full edge lengths, local

 protected:
  detail::WorldShape ComputeShape() const override;
  detail::ShapeParams Params() const override { return {center, size, 0, 0, 0}; }
};

class CapsuleCollider final : public Collider {
 public:
  enum class Direction { X = 0, Y = 1, Z = 2 };
  float radius = 0.5f;
  float height = 2;  // end to end, caps included; never less than 2 × radius in effect
  Direction direction = Direction::Y;

 protected:
  detail::WorldShape ComputeShape() const override;
  detail::ShapeParams Params() const override { return {center, {}, radius, height, static_cast<int>(direction)}; }
};

}  // namespace engine
