#pragma once
// Scene queries and settings of the current world's physics.
//   if (auto hit = Physics::Raycast({.origin = p, .direction = Vector3{0, -1, 0}, .maxDistance = 5,
//                                    .mask = ground})) { ... hit->point, hit->collider ... }
//   for (Collider* c : Physics::OverlapSphere(center, 2, items)) ...
// Queries see the colliders that are enabled on active objects, where they are now (a query right
// after moving a transform sees the new place). A ray that starts inside a collider does not hit it.
// Triggers are hit unless the query or the global setting says otherwise. Results list colliders in
// creation order (overlaps) or nearest first (RaycastAll). Pointers in results are for immediate use:
// keep a Ref<Collider> across frames. Main thread only.
//
// Trigger contacts: each physics step, after OnPhysicsStep and the bodies' moves, every pair of
// overlapping colliders of which at least one is a trigger and at least one has an attached rigid
// body (two colliders of one body never pair; nor layers set to ignore each other) is a contact.
// A new contact calls OnTriggerEntered, a contact that goes on calls OnTriggerStaying each following
// step, and a contact that ends calls OnTriggerExited: on the enabled components of both colliders'
// objects (and of the attached body's object when it is another one), each with the other collider.
// A collider that is disabled or whose object is deactivated ends its contacts: their exits come at
// the next step. A collider that is destroyed reports its exits at once, while it still exists.
#include <cstdint>
#include <limits>
#include <optional>
#include <span>
#include <vector>

#include "engine/core/object.hpp"
#include "engine/math/vector.hpp"
#include "engine/physics/collider.hpp"
#include "engine/physics/layer_mask.hpp"
#include "engine/physics/rigidbody.hpp"

namespace engine {

class Transform;

enum class QueryTriggers {
  UseGlobal,  // Physics::QueriesHitTriggers() (true unless changed)
  Collide,
  Ignore,
};

struct RaycastHit {
  Vector3 point{};
  Vector3 normal{};   // unit, pointing out of the collider
  float distance = 0;  // from the ray's origin
  Collider* collider = nullptr;

  Rigidbody* GetRigidbody() const { return collider != nullptr ? collider->AttachedRigidbody() : nullptr; }
  Transform& GetTransform() const { return collider->GetTransform(); }
};

struct RaycastQuery {
  Vector3 origin{};
  Vector3 direction{0, 0, 1};  // need not be unit length; a zero direction hits nothing
  float maxDistance = std::numeric_limits<float>::infinity();
  LayerMask mask = LayerMask::DefaultRaycastLayers();
  QueryTriggers triggers = QueryTriggers::UseGlobal;
};

class Physics {
 public:
  // The nearest hit, or nullopt.
  static std::optional<RaycastHit> Raycast(const RaycastQuery& query);
  // Every hit, nearest first (one per collider).
  static std::vector<RaycastHit> RaycastAll(const RaycastQuery& query);

  // Colliders that touch or overlap the sphere, in creation order.
  static std::vector<Collider*> OverlapSphere(Vector3 center, float radius,
                                              LayerMask mask = LayerMask::Everything(),
                                              QueryTriggers triggers = QueryTriggers::UseGlobal);
  // The same into a caller's buffer: fills at most results.size() slots (the first ones in creation
  // order) and returns how many; the slots after them are left as they were.
  static int OverlapSphereNonAlloc(Vector3 center, float radius, std::span<Ref<Collider>> results,
                                   LayerMask mask = LayerMask::Everything(),
                                   QueryTriggers triggers = QueryTriggers::UseGlobal);
  // An oriented box given by its centre, half extents and rotation.
  static std::vector<Collider*> OverlapBox(Vector3 center, Vector3 halfExtents,
                                           Quaternion rotation = Quaternion::Identity(),
                                           LayerMask mask = LayerMask::Everything(),
                                           QueryTriggers triggers = QueryTriggers::UseGlobal);
  // A capsule: the sphere of `radius` swept from point0 to point1.
  static std::vector<Collider*> OverlapCapsule(Vector3 point0, Vector3 point1, float radius,
                                               LayerMask mask = LayerMask::Everything(),
                                               QueryTriggers triggers = QueryTriggers::UseGlobal);
  static bool CheckSphere(Vector3 center, float radius, LayerMask mask = LayerMask::Everything(),
                          QueryTriggers triggers = QueryTriggers::UseGlobal);

  // ---- settings of the current world ----
  static Vector3 Gravity();  // (0, -9.81, 0) unless changed
  static void SetGravity(Vector3 gravity);
  static bool QueriesHitTriggers();
  static void SetQueriesHitTriggers(bool hit);
  // Colliders on these two layers make no trigger contacts (queries are not affected).
  static void IgnoreLayerCollision(int layer1, int layer2, bool ignore = true);
  static bool GetIgnoreLayerCollision(int layer1, int layer2);
};

}  // namespace engine
