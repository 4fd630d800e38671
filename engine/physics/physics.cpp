/*
 * Forwards static queries and settings to the physics of the current world. Raycasts normalise the
 * direction and reject unusable input before the world is asked; overlap queries build a temporary
 * world shape and pass it on with the mask and trigger choice. Gravity, the trigger setting and
 * the ignored layer pairs are stored in the world, so they apply to that world alone.
 */
#include "engine/physics/physics.hpp"

#include <algorithm>
#include <stdexcept>

#include <fmt/format.h>

#include "engine/physics/physics_world_internal.hpp"

namespace engine {
namespace {

// Looked up on every call and not cached, so a change of current world takes effect with the next
// query.
PhysicsWorld& Current() { return PhysicsWorld::Of(World::Current()); }

void CheckLayer(int layer, const char* what) {
  if (layer < 0 || layer > 31)
    throw std::out_of_range(fmt::format("Physics.{}: layer {} is outside 0..31", what, layer));
}

}  // namespace

std::vector<RaycastHit> Physics::RaycastAll(const RaycastQuery& query) {
  Vector3 dir = query.direction.Normalized();
  // A unit direction makes hit distances world lengths and lets maxDistance be compared with them
  // directly. The negated test also turns away NaN, while the default infinite distance passes.
  if (dir == Vector3::Zero() || !(query.maxDistance >= 0)) return {};
  return Current().RaycastAll(query.origin, dir, query.maxDistance, query.mask, query.triggers);
}

std::optional<RaycastHit> Physics::Raycast(const RaycastQuery& query) {
  Vector3 dir = query.direction.Normalized();
  if (dir == Vector3::Zero() || !(query.maxDistance >= 0)) return std::nullopt;
  return Current().RaycastNearest(query.origin, dir, query.maxDistance, query.mask, query.triggers);
}

std::vector<Collider*> Physics::OverlapSphere(Vector3 center, float radius, LayerMask mask, QueryTriggers triggers) {
  std::vector<Collider*> out;
  // A negative radius is treated as 0, which makes the query a single point.
  Current().Overlaps(detail::WorldShape::Sphere(center, std::max(radius, 0.0f)), mask, triggers, out);
  return out;
}

int Physics::OverlapSphereNonAlloc(Vector3 center, float radius, std::span<Ref<Collider>> results, LayerMask mask,
                                   QueryTriggers triggers) {
  // With no slot to fill the answer is 0 whatever the scene holds, so the world is not consulted.
  if (results.empty()) return 0;
  return Current().Overlaps(detail::WorldShape::Sphere(center, std::max(radius, 0.0f)), mask, triggers, results);
}

std::vector<Collider*> Physics::OverlapBox(Vector3 center, Vector3 halfExtents, Quaternion rotation, LayerMask mask,
                                           QueryTriggers triggers) {
  // The rotated unit axes carry the box's orientation, and the half extents are measured along
  // them. A negative extent becomes 0 and flattens the box on that axis instead of turning it
  // inside out.
  const Vector3 axes[3] = {rotation * Vector3::Right(), rotation * Vector3::Up(), rotation * Vector3::Forward()};
  Vector3 half{std::max(halfExtents.x, 0.0f), std::max(halfExtents.y, 0.0f), std::max(halfExtents.z, 0.0f)};
  std::vector<Collider*> out;
  Current().Overlaps(detail::WorldShape::Box(center, axes, half), mask, triggers, out);
  return out;
}

std::vector<Collider*> Physics::OverlapCapsule(Vector3 point0, Vector3 point1, float radius, LayerMask mask,
                                               QueryTriggers triggers) {
  std::vector<Collider*> out;
  Current().Overlaps(detail::WorldShape::Capsule(point0, point1, std::max(radius, 0.0f)), mask, triggers, out);
  return out;
}

bool Physics::CheckSphere(Vector3 center, float radius, LayerMask mask, QueryTriggers triggers) {
  // Asks only whether something overlaps, so no result list is built here.
  return Current().AnyOverlap(detail::WorldShape::Sphere(center, std::max(radius, 0.0f)), mask, triggers);
}

Vector3 Physics::Gravity() { return Current().gravity; }
void Physics::SetGravity(Vector3 gravity) { Current().gravity = gravity; }
bool Physics::QueriesHitTriggers() { return Current().queriesHitTriggers; }
void Physics::SetQueriesHitTriggers(bool hit) { Current().queriesHitTriggers = hit; }

void Physics::IgnoreLayerCollision(int layer1, int layer2, bool ignore) {
  // Both layers are checked before the world is touched, so a bad second number throws with the
  // settings unchanged.
  CheckLayer(layer1, "IgnoreLayerCollision");
  CheckLayer(layer2, "IgnoreLayerCollision");
  Current().SetIgnoreLayers(layer1, layer2, ignore);
}

bool Physics::GetIgnoreLayerCollision(int layer1, int layer2) {
  CheckLayer(layer1, "GetIgnoreLayerCollision");
  CheckLayer(layer2, "GetIgnoreLayerCollision");
  return Current().IgnoresLayers(layer1, layer2);
}

}  // namespace engine
