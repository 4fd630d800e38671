/*
 * Turns a collider's local fields and its object's transform into a world-space shape, and reports
 * the collider's life cycle to the physics world. Each concrete class supplies ComputeShape;
 * bounds, closest point and the single-collider raycast are built on it and compute the shape anew
 * on each call. Activation registers with the current world, and later notices go through the
 * stored _world pointer, so they reach the world that holds the collider. While that pointer is
 * null, those notices do nothing.
 */
#include "engine/physics/collider.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/world.hpp"
#include "engine/physics/physics.hpp"
#include "engine/physics/physics_world_internal.hpp"

namespace engine {
namespace detail {
// Hands out 1, 2, 3 and so on from one counter shared by all callers. The increment is not
// synchronised, so calls must stay on one thread.
uint64_t NextPhysicsOrder() {
  static uint64_t next = 1;
  return next++;
}
}  // namespace detail

namespace {

Vector3 AbsScale(const Transform& t) {
  Vector3 s = t.LossyScale();
  return {std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)};
}

float Comp(Vector3 v, int i) { return i == 0 ? v.x : (i == 1 ? v.y : v.z); }

}  // namespace

Collider::Collider() : _order(detail::NextPhysicsOrder()) {}

Collider::~Collider() {
  if (_world != nullptr) _world->Forget(*this);
}

Rigidbody* Collider::AttachedRigidbody() const {
  // The walk starts at the collider's own object. A disabled or dead body is passed over rather
  // than ending the search, so an active body on a parent can still be found.
  for (const Transform* t = &GetTransform(); t != nullptr; t = t->Parent())
    for (const auto& c : t->GetGameObject().Components())
      if (auto* body = dynamic_cast<Rigidbody*>(c.get()); body != nullptr && body->IsAlive() && body->IsActiveAndEnabled())
        return body;
  return nullptr;
}

Bounds Collider::GetBounds() const {
  auto shape = ComputeShape();
  return {shape.min, shape.max};
}

Vector3 Collider::ClosestPoint(Vector3 point) const { return detail::ClosestPoint(ComputeShape(), point); }

std::optional<RaycastHit> Collider::Raycast(Vector3 origin, Vector3 direction, float maxDistance) {
  Vector3 dir = direction.Normalized();
  // Written as a negated comparison so that a NaN distance is rejected along with negative ones;
  // infinity passes.
  if (!IsActiveAndEnabled() || dir == Vector3::Zero() || !(maxDistance >= 0)) return std::nullopt;
  auto hit = detail::RaycastShape(ComputeShape(), origin, dir, maxDistance);
  if (!hit) return std::nullopt;
  return RaycastHit{origin + dir * hit->distance, hit->normal, hit->distance, this};
}

void Collider::OnActivated() { PhysicsWorld::Of(World::Current()).Register(*this); }

void Collider::OnDeactivated() {
  if (_world != nullptr) _world->Unregister(*this);
}

void Collider::OnTransformChanged(Transform&) {
  if (_world != nullptr) _world->MarkMoved(*this);
}

void Collider::OnDestroyed() {
  if (_world != nullptr) _world->Flush(*this);
}

detail::WorldShape SphereCollider::ComputeShape() const {
  detail::WorldShape s = detail::WorldShape::Sphere({}, 0);
  UpdateSphere(s);
  return s;
}

// Writes only centre, radius and box, so the shape passed in must already be a sphere. With radius
// 0.5 and scale (1, -3, 2) the world radius is 0.5 * 3 = 1.5.
void SphereCollider::UpdateSphere(detail::WorldShape& s) const {
  const Transform& t = GetTransform();
  const Vector3 scale = AbsScale(t);
  const Vector3 c = t.TransformPoint(center);
  const float r = std::fabs(radius) * std::max({scale.x, scale.y, scale.z});
  s.center = c;
  s.radius = r;
  s.min = c - Vector3{r, r, r};
  s.max = c + Vector3{r, r, r};
}

detail::WorldShape BoxCollider::ComputeShape() const {
  const Transform& t = GetTransform();
  Quaternion q = t.Rotation();
  Vector3 s = AbsScale(t);
  Vector3 half = Vector3{std::fabs(size.x * s.x), std::fabs(size.y * s.y), std::fabs(size.z * s.z)} * 0.5f;
  const Vector3 axes[3] = {q * Vector3::Right(), q * Vector3::Up(), q * Vector3::Forward()};
  return detail::WorldShape::Box(t.TransformPoint(center), axes, half);
}

detail::WorldShape CapsuleCollider::ComputeShape() const {
  const Transform& t = GetTransform();
  Vector3 s = AbsScale(t);
  int axis = static_cast<int>(direction);
  float axisScale = Comp(s, axis);
  float radial = 0;
  // The radius grows with the larger scale of the two axes across the capsule; the scale along it
  // affects only the height.
  for (int i = 0; i < 3; ++i)
    if (i != axis) radial = std::max(radial, Comp(s, i));
  float r = std::fabs(radius) * radial;
  // Half the distance between the cap centres. Height 2 and radius 0.5 at scale 1 give 1 - 0.5 =
  // 0.5; height 0.5 would give -0.25, which is clamped to 0 and leaves a sphere.
  float halfCore = std::max(std::fabs(height) * axisScale * 0.5f - r, 0.0f);
  Vector3 localAxis = axis == 0 ? Vector3::Right() : (axis == 1 ? Vector3::Up() : Vector3::Forward());
  Vector3 dir = t.Rotation() * localAxis;
  Vector3 c = t.TransformPoint(center);
  return detail::WorldShape::Capsule(c - dir * halfCore, c + dir * halfCore, r);
}

}  // namespace engine
