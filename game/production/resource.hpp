#pragma once
// Resource: a harvested item (fruit, vegetable, diamond) as a pooled scene object of its own.
//
// Life of an item: growing on its object (pooled, parented to it, scaled up from 0) -> falling
// (collider off, `Drop`) -> lying on the ground (collider on) -> carried on the player's stack
// (collider off, `Take`, parented to a slot anchor) -> flying to a consumer (`Move`) -> back in the
// pool (inactive). Only a lying item can be picked up: the pick-up trigger reacts to colliders only.
//
// The item's template carries its kind, its collider (on the resource layer, see kLayer) and this
// component; clones come from game::PoolManager. Main thread only.
#include <string_view>

#include "engine/core/world.hpp"
#include "engine/physics/collider.hpp"
#include "engine/routine/routine.hpp"
#include "game/player/paint_data.hpp"

namespace game {

class Resource : public engine::Component {
 public:
  // The object layer of resource items, the layer the player's pick-up trigger listens to.
  static constexpr int kLayer = 9;
  static constexpr std::string_view kLayerName = "Resource";
  // Arrival test of a flight: squared distance below (1e-5)^2 (9.9999994e-11 in single precision).
  static constexpr float kArrivalSqr = 1e-5f * 1e-5f;
  // Half the spread of a throw about the vertical axis, degrees.
  static constexpr float kDropSpreadDegrees = 60;
  // Gravity of a fall, drawn per fall, units per second squared.
  static constexpr float kGravityMin = 12, kGravityMax = 20;

  game::ResourceType ResourceType() const { return _resourceType; }

  // Editor values.
  float Force() const { return _force; }
  void SetForce(float unitsPerSecond) { _force = unitsPerSecond; }
  float SpeedAnim() const { return _speedAnim; }
  void SetSpeedAnim(float unitsPerSecond);  // at least 0, else std::invalid_argument
  void SetResourceType(game::ResourceType type) { _resourceType = type; }
  float LimitFall() const { return _limitFall; }
  void SetLimitFall(float worldY);  // 0 to 0.2, else std::invalid_argument

  // Throws the item out of the object it grew on (the caller has already detached it): the fall
  // leaves horizontally along item - parent turned by a random -60..60 degrees about the vertical
  // axis, upward at Force. A fall already running is replaced.
  void Drop(engine::Transform& parent);
  // The item is being carried: collider off, and any fall or flight of the item stops (so a fall can
  // never switch the collider of a carried item back on).
  void Take();
  // The flight to `target` as a timed sequence, for the caller to start on a host of its choice
  // (engine::StartRoutine). It ends by returning the item to the pool. A flight hosted on the item
  // itself (MoveTo) cannot be cut off by the caller's object going away.
  engine::Routine Move(engine::Transform& target);
  // Starts the flight on the item itself, replacing a fall or flight of the item.
  void MoveTo(engine::Transform& target);

  // The item's collider; std::logic_error naming the object when it has none.
  engine::Collider& GetCollider();
  bool IsFalling() const { return engine::IsRoutineRunning(_fall); }

 protected:
  void OnCreate() override;
  void OnActivated() override;

 private:
  static engine::Routine Fall(engine::Ref<Resource> self, engine::Vector3 direction);
  static engine::Routine Flight(engine::Ref<Resource> self, engine::Ref<engine::Transform> target, unsigned spawn);
  void StopMotion();

  float _force = 6;       // upward speed at the start of a fall, units per second
  float _speedAnim = 12;  // flying speed toward a target, units per second
  game::ResourceType _resourceType = game::ResourceType::Strawberry;
  float _limitFall = 0.1f;  // world y at which a fall ends
  engine::Ref<engine::Collider> _collider;
  engine::RoutineHandle _fall, _flight;
  unsigned _spawn = 0;  // counts activations: a flight ends when its item has been pooled and handed out again
};

}  // namespace game
