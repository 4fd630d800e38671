#pragma once
// A rigid body: moves its object in the physics simulation of each physics step and makes its
// colliders (on this object and its children) take part in trigger contacts.
//   auto& body = player.AddComponent<Rigidbody>();  body.isKinematic = true;
//   body.MovePosition(body.Position() + step);      // in OnPhysicsStep; applied by this step's simulation
// Simulation of a step, per body in creation order: a pending MovePosition/MoveRotation is applied;
// a dynamic (non-kinematic) body without a pending move integrates its velocity (gravity when
// `useGravity`, forces, drag; frozen position axes keep their velocity at 0). A dynamic body is then
// stopped by the solid colliders (not triggers, not its own, layers not ignoring each other) that its
// own solid colliders would enter: it is pushed out along the shortest way and slides along them,
// its velocity losing its part into the surface; frozen position axes are not pushed along. Kinematic
// bodies go where they are moved, through everything. Main thread only.
#include <cstdint>
#include <optional>

#include "engine/core/component.hpp"
#include "engine/math/vector.hpp"

namespace engine {

class PhysicsWorld;

enum class RigidbodyConstraints : uint32_t {
  None = 0,
  FreezePositionX = 2,
  FreezePositionY = 4,
  FreezePositionZ = 8,
  FreezeRotationX = 16,
  FreezeRotationY = 32,
  FreezeRotationZ = 64,
  FreezePosition = 14,
  FreezeRotation = 112,
  FreezeAll = 126,
};
constexpr RigidbodyConstraints operator|(RigidbodyConstraints a, RigidbodyConstraints b) {
  return static_cast<RigidbodyConstraints>(static_cast<uint32_t>(a) | static_cast<uint32_t>(b));
}
constexpr bool HasConstraint(RigidbodyConstraints set, RigidbodyConstraints c) {
  return (static_cast<uint32_t>(set) & static_cast<uint32_t>(c)) == static_cast<uint32_t>(c);
}

enum class ForceMode {
  Force,           // mass × distance / s², applied over the step
  Acceleration,    // distance / s², applied over the step, mass ignored
  Impulse,         // mass × distance / s, at once
  VelocityChange,  // distance / s, at once, mass ignored
};

class Rigidbody final : public Component {
 public:
  Rigidbody();
  ~Rigidbody() override;

  Vector3 velocity{};     // units per second; ignored while kinematic
  float mass = 1;         // kilograms; values at or below 0 count as 1e-7
  float drag = 0;         // per second: velocity is scaled by 1 / (1 + drag × step)
  bool isKinematic = false;  // moved only by code (MovePosition, SetPosition)
  bool useGravity = true;
  // Frozen position axes stay still in the integration. There is no angular simulation, so the
  // rotation flags only record what the game asked for (MoveRotation still turns the body).
  RigidbodyConstraints constraints = RigidbodyConstraints::None;

  // The body's pose is its object's world pose.
  Vector3 Position() const;
  Quaternion Rotation() const;
  // Teleports at once.
  void SetPosition(Vector3 p);
  void SetRotation(Quaternion q);
  // Moves to the pose at this step's simulation (the next one when called outside a step); the last
  // call before the simulation wins. A dynamic body does not integrate its velocity in a step that
  // moves it; its velocity is kept.
  void MovePosition(Vector3 p);
  void MoveRotation(Quaternion q);
  void AddForce(Vector3 force, ForceMode mode = ForceMode::Force);

  bool FreezeRotation() const { return HasConstraint(constraints, RigidbodyConstraints::FreezeRotation); }
  void SetFreezeRotation(bool freeze);

  uint64_t CreationOrder() const { return _order; }

 protected:
  void OnActivated() override;
  void OnDeactivated() override;

 private:
  friend class PhysicsWorld;
  // The step's motion: applies a pending rotation, integrates the velocity of a dynamic body without a
  // pending move, and says where the body goes (`to` empty: it stays). The physics places it.
  struct Motion {
    std::optional<Vector3> to;
    bool integrated = false;  // from the velocity (not a MovePosition)
  };
  Motion Advance(float dt, Vector3 gravity);

  uint64_t _order;
  PhysicsWorld* _world = nullptr;
  std::optional<Vector3> _movePosition;
  std::optional<Quaternion> _moveRotation;
  Vector3 _force{};     // accumulated for the next step
  Vector3 _impulse{};   // velocity change for the next step
};

}  // namespace engine
