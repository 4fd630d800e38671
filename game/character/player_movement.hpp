#pragma once
// PlayerMovement: the character's physics-step movement. Each step it runs along the joystick's
// direction (or, once given a target, straight to the target), probing the ground ahead so that it
// slides along the edge of walkable ground instead of stepping off it, and turns toward where it goes
// by at most 360 degrees per second.
//
// Per step (step = speed × physics step time, p = the body's position):
//   - with a target: the unit direction to it (vertical part included); within 0.3 of it the direction
//     is zero and the component disables itself;
//   - else (joystick x, 0, joystick y); two rays straight down (length 5, from 1 above) at p moved
//     along x only and along z only: a part whose ray finds no ground becomes 0;
//   - m = |direction|: any m > 0 turns the body; m >= 0.1 also moves it, at no less than 0.8 of the
//     speed (a shorter direction is scaled to 0.8), so a stick offset below 0.1 only turns the character.
// `VelocityMagnitude` (0..1) is the length of the last step's direction, which the controller reads.
// Needs a Rigidbody on its object (dynamic, so that solid objects stop it; it moves it with MovePosition).
// Ticked by UpdateManager. Main thread only.
#include "engine/core/world.hpp"
#include "engine/math/vector.hpp"
#include "engine/physics/layer_mask.hpp"
#include "engine/physics/rigidbody.hpp"
#include "game/core/cached_behaviour.hpp"
#include "game/core/i_tick.hpp"
#include "game/player/joystick_virtual.hpp"

namespace game {

class PlayerMovement : public CachedBehaviour, public ITickFixed {
 public:
  static constexpr float kMinMoveMagnitude = 0.1f;   // below: turn only
  static constexpr float kMinRunMagnitude = 0.8f;    // a moving direction is at least this long
  static constexpr float kTurnDegreesPerSecond = 360;
  static constexpr float kTargetReach = 0.3f;        // a target this near is reached
  static constexpr float kProbeHeight = 1;           // rays start this far above the body
  static constexpr float kProbeLength = 5;

  // Keeps the joystick and fetches the rigid body (std::logic_error naming the object without one).
  void Init(JoystickVirtual& joystick);
  void TickFixed() override;
  // Turns the body toward (direction.x, 0, direction.z) by at most 360 degrees x physics step time;
  // a zero direction does nothing.
  void Rotate(engine::Vector3 direction);
  // From now on walks to the target: freezes the body's rotation axes, makes the body kinematic (the
  // target may be inside a solid object, as the seat of the rescue vehicle is) and keeps the target.
  void AddTarget(engine::Transform& target);

  float VelocityMagnitude() const { return _velocityMagnitude; }
  engine::Vector3 Direction() const { return _direction; }

  // Editor values.
  float Speed() const { return _speed; }
  void SetSpeed(float unitsPerSecond);  // at least 0, else std::invalid_argument
  engine::LayerMask LayerGround() const { return _layerGround; }
  void SetLayerGround(engine::LayerMask mask) { _layerGround = mask; }

 private:
  engine::Rigidbody& Body() const;
  bool GroundBelow(engine::Vector3 at) const;

  float _speed = 6;
  engine::LayerMask _layerGround;
  engine::Vector3 _direction{};
  engine::Ref<JoystickVirtual> _joystick;
  engine::Ref<engine::Rigidbody> _rigidbody;
  engine::Ref<engine::Transform> _target;
  float _velocityMagnitude = 0;
};

}  // namespace game
