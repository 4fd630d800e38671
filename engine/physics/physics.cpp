#include "engine/physics/physics.hpp"

#include <algorithm>
#include <stdexcept>

#include <fmt/format.h>

#include "engine/physics/physics_world_internal.hpp"

namespace engine {
namespace {

PhysicsWorld& Current() { return PhysicsWorld::Of(World::Current()); }

void CheckLayer(int layer, const char* what) {
  if (layer < 0 || layer > 31)
    throw std::out_of_range(fmt::format("Physics.{}: layer {} is outside 0..31", what, layer));
}

template <class Fn>
void ForOverlaps(const detail::WorldShape& query, LayerMask mask, QueryTriggers triggers, Fn fn) {
  for (auto& c : Current().Candidates(mask, triggers))
    if (detail::Overlap(query, c.shape))
      if (!fn(c.collider)) return;
}

}  // namespace

std::vector<RaycastHit> Physics::RaycastAll(const RaycastQuery& query) {
  std::vector<RaycastHit> hits;
  Vector3 dir = query.direction.Normalized();
  if (dir == Vector3::Zero() || !(query.maxDistance >= 0)) return hits;
  for (auto& c : Current().Candidates(query.mask, query.triggers))
    if (auto h = detail::RaycastShape(c.shape, query.origin, dir, query.maxDistance))
      hits.push_back({query.origin + dir * h->distance, h->normal, h->distance, c.collider});
  std::stable_sort(hits.begin(), hits.end(),
                   [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
  return hits;
}

std::optional<RaycastHit> Physics::Raycast(const RaycastQuery& query) {
  auto hits = RaycastAll(query);
  if (hits.empty()) return std::nullopt;
  return hits.front();
}

std::vector<Collider*> Physics::OverlapSphere(Vector3 center, float radius, LayerMask mask, QueryTriggers triggers) {
  std::vector<Collider*> out;
  ForOverlaps(detail::WorldShape::Sphere(center, std::max(radius, 0.0f)), mask, triggers, [&](Collider* c) {
    out.push_back(c);
    return true;
  });
  return out;
}

int Physics::OverlapSphereNonAlloc(Vector3 center, float radius, std::span<Ref<Collider>> results, LayerMask mask,
                                   QueryTriggers triggers) {
  size_t n = 0;
  if (results.empty()) return 0;
  ForOverlaps(detail::WorldShape::Sphere(center, std::max(radius, 0.0f)), mask, triggers, [&](Collider* c) {
    results[n++] = c;
    return n < results.size();
  });
  return static_cast<int>(n);
}

std::vector<Collider*> Physics::OverlapBox(Vector3 center, Vector3 halfExtents, Quaternion rotation, LayerMask mask,
                                           QueryTriggers triggers) {
  const Vector3 axes[3] = {rotation * Vector3::Right(), rotation * Vector3::Up(), rotation * Vector3::Forward()};
  Vector3 half{std::max(halfExtents.x, 0.0f), std::max(halfExtents.y, 0.0f), std::max(halfExtents.z, 0.0f)};
  std::vector<Collider*> out;
  ForOverlaps(detail::WorldShape::Box(center, axes, half), mask, triggers, [&](Collider* c) {
    out.push_back(c);
    return true;
  });
  return out;
}

bool Physics::CheckSphere(Vector3 center, float radius, LayerMask mask, QueryTriggers triggers) {
  bool any = false;
  ForOverlaps(detail::WorldShape::Sphere(center, std::max(radius, 0.0f)), mask, triggers, [&](Collider*) {
    any = true;
    return false;
  });
  return any;
}

Vector3 Physics::Gravity() { return Current().gravity; }
void Physics::SetGravity(Vector3 gravity) { Current().gravity = gravity; }
bool Physics::QueriesHitTriggers() { return Current().queriesHitTriggers; }
void Physics::SetQueriesHitTriggers(bool hit) { Current().queriesHitTriggers = hit; }

void Physics::IgnoreLayerCollision(int layer1, int layer2, bool ignore) {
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
