/*
 * Stores forces and requested poses on a body and turns them into one motion per physics step.
 * AddForce and the Move methods record input, and Advance consumes it, so a request acts in a
 * single step. Activation registers the body with the current world's physics; deactivation
 * unregisters it and drops the pending input.
 */
#include "engine/physics/rigidbody.hpp"

#include "engine/core/world.hpp"
#include "engine/physics/physics_world_internal.hpp"

namespace engine {
namespace detail {
uint64_t NextPhysicsOrder();
}

Rigidbody::Rigidbody() : _order(detail::NextPhysicsOrder()) {}

Rigidbody::~Rigidbody() {
  if (_world != nullptr) _world->Forget(*this);
}

Vector3 Rigidbody::Position() const { return GetTransform().Position(); }
Quaternion Rigidbody::Rotation() const { return GetTransform().Rotation(); }
void Rigidbody::SetPosition(Vector3 p) { GetTransform().SetPosition(p); }
void Rigidbody::SetRotation(Quaternion q) { GetTransform().SetRotation(q); }
void Rigidbody::MovePosition(Vector3 p) { _movePosition = p; }
void Rigidbody::MoveRotation(Quaternion q) { _moveRotation = q; }

void Rigidbody::AddForce(Vector3 force, ForceMode mode) {
  if (isKinematic) return;
  float m = mass > 0 ? mass : 1e-7f;
  switch (mode) {
    // _force holds an acceleration: 10 at mass 2 adds 5, and a later change of mass does not
    // rescale it.
    case ForceMode::Force: _force += force / m; break;
    case ForceMode::Acceleration: _force += force; break;
    case ForceMode::Impulse: _impulse += force / m; break;
    case ForceMode::VelocityChange: _impulse += force; break;
  }
}

void Rigidbody::SetFreezeRotation(bool freeze) {
  auto bits = static_cast<uint32_t>(constraints);
  auto rot = static_cast<uint32_t>(RigidbodyConstraints::FreezeRotation);
  constraints = static_cast<RigidbodyConstraints>(freeze ? (bits | rot) : (bits & ~rot));
}

void Rigidbody::OnActivated() {
  _world = &PhysicsWorld::Of(World::Current());
  _world->Register(*this);
}

void Rigidbody::OnDeactivated() {
  if (_world != nullptr) _world->Unregister(*this);
  _movePosition.reset();
  _moveRotation.reset();
  _force = _impulse = Vector3::Zero();
}

Rigidbody::Motion Rigidbody::Advance(float dt, Vector3 gravity) {
  Vector3 acceleration = _force;
  Vector3 impulse = _impulse;
  // Cleared before the early returns below, so input for a step that moves the body is dropped,
  // not saved up.
  _force = _impulse = Vector3::Zero();
  if (_moveRotation) {
    GetTransform().SetRotation(*_moveRotation);
    _moveRotation.reset();
  }
  // A pending rotation alone does not end the step here; the velocity is still integrated.
  if (_movePosition) {
    Vector3 to = *_movePosition;
    _movePosition.reset();
    return {to, false};
  }
  if (isKinematic) return {};
  if (useGravity) acceleration += gravity;
  velocity += impulse + acceleration * dt;
  // Drag 2 over a 0.5 step halves the velocity; the factor stays positive, so drag cannot reverse
  // the motion.
  if (drag > 0) velocity = velocity * (1.0f / (1.0f + drag * dt));
  if (HasConstraint(constraints, RigidbodyConstraints::FreezePositionX)) velocity.x = 0;
  if (HasConstraint(constraints, RigidbodyConstraints::FreezePositionY)) velocity.y = 0;
  if (HasConstraint(constraints, RigidbodyConstraints::FreezePositionZ)) velocity.z = 0;
  if (velocity == Vector3::Zero()) return {std::nullopt, true};
  return {GetTransform().Position() + velocity * dt, true};
}

}  // namespace engine
