/*
 * Moves and turns the character's rigid body once per physics step. TickFixed picks a direction
 * from the target or the joystick, trims it at the edge of the ground, then rotates and moves the
 * body and publishes the result for PlayerController. Init must run first, and AddTarget switches
 * from stick to target.
 */
#include "game/character/player_movement.hpp"

#include <cmath>
#include <stdexcept>
#include <string>

#include "engine/core/game_object.hpp"
#include "engine/core/time.hpp"
#include "engine/physics/physics.hpp"

namespace game {

void PlayerMovement::Init(JoystickVirtual& joystick) {
  _joystick = engine::Ref<JoystickVirtual>(&joystick);
  auto* body = GetComponent<engine::Rigidbody>();
  if (body == nullptr) throw std::logic_error("PlayerMovement on '" + GetGameObject().Name() + "' needs a Rigidbody");
  _rigidbody = engine::Ref<engine::Rigidbody>(body);
}

void PlayerMovement::SetSpeed(float unitsPerSecond) {
  // The negated comparison also rejects NaN, which a plain test for less than 0 would let through.
  if (!(unitsPerSecond >= 0) || !std::isfinite(unitsPerSecond))
    throw std::invalid_argument("PlayerMovement _speed must be at least 0");
  _speed = unitsPerSecond;
}

engine::Rigidbody& PlayerMovement::Body() const { return *_rigidbody; }

bool PlayerMovement::GroundBelow(engine::Vector3 at) const {
  return engine::Physics::Raycast({.origin = at,
                                   .direction = engine::Vector3{0, -1, 0},
                                   .maxDistance = kProbeLength,
                                   .mask = _layerGround,
                                   .triggers = engine::QueryTriggers::Ignore})
      .has_value();
}

void PlayerMovement::TickFixed() {
  engine::Rigidbody& body = Body();
  const float step = _speed * engine::Time::FixedDeltaTime();
  const engine::Vector3 p = body.Position();
  engine::Vector3 direction{};
  bool reached = false;

  if (engine::Transform* target = _target.TryGet()) {
    const engine::Vector3 d = target->Position() - p;
    const float distance = d.Magnitude();
    // Skips the division when the body stands on the target, where the distance could be 0.
    if (distance > 1e-5f) direction = d / distance;
    if (distance < kTargetReach) {
      direction = {};
      reached = true;
    }
  } else {
    direction = _joystick->Direction();
    // The axes are probed apart so that one can survive. At speed 6 and a 0.02 s step, stick (0.6,
    // 0, 0.8) probes 0.072 along x and 0.096 along z; if only the x ray misses, the character
    // slides on along z.
    if (!GroundBelow({p.x + step * direction.x, p.y + kProbeHeight, p.z})) direction.x = 0;
    if (!GroundBelow({p.x, p.y + kProbeHeight, p.z + step * direction.z})) direction.z = 0;
  }

  const float m = direction.Magnitude();
  if (m != 0) {
    Rotate(direction);
    if (m >= kMinMoveMagnitude) {
      // A stick at 0.4 is doubled to 0.8, which at speed 6 gives 4.8 units per second.
      if (m < kMinRunMagnitude) direction = direction * (kMinRunMagnitude / m);
      body.MovePosition(p + direction * step);
    }
  }
  _direction = direction;
  _velocityMagnitude = direction.Magnitude();
  // Comes after the zero magnitude is stored, so the controller reads standing still once the
  // steps end.
  if (reached) SetEnabled(false);
}

void PlayerMovement::Rotate(engine::Vector3 direction) {
  const engine::Vector3 flat{direction.x, 0, direction.z};
  // A direction straight up or down has no heading to look along.
  if (flat.SqrMagnitude() < 1e-5f * 1e-5f) return;
  engine::Rigidbody& body = Body();
  const engine::Quaternion goal = engine::Quaternion::LookRotation(flat);
  const engine::Quaternion from = body.Rotation();
  // The absolute value is needed because a quaternion and its negative are the same rotation.
  // Within about 0.16 degrees the body snaps to the goal.
  if (std::fabs(engine::Quaternion::Dot(from.Normalized(), goal)) > 0.999999f) {
    body.MoveRotation(goal);
    return;
  }
  body.MoveRotation(engine::Quaternion::RotateTowards(from, goal, kTurnDegreesPerSecond * engine::Time::FixedDeltaTime()));
}

void PlayerMovement::AddTarget(engine::Transform& target) {
  // Adds to the existing flags, so the template's frozen height stays set.
  Body().constraints = Body().constraints | engine::RigidbodyConstraints::FreezeRotation;
  // The target may stand inside a solid object (the seat of the rescue vehicle): nothing stops the walk.
  Body().isKinematic = true;
  _target = engine::Ref<engine::Transform>(&target);
}

}  // namespace game
