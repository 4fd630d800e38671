#include "game/production/resource.hpp"

#include <stdexcept>
#include <string>

#include "engine/app/random.hpp"
#include "engine/core/time.hpp"
#include "game/core/pool_manager.hpp"

namespace game {

namespace {

// Straight toward `target` by at most `maxStep`, landing on it when it is nearer.
engine::Vector3 MoveTowards(engine::Vector3 current, engine::Vector3 target, float maxStep) {
  engine::Vector3 delta = target - current;
  float distance = delta.Magnitude();
  if (distance <= maxStep || distance == 0) return target;
  return current + delta * (maxStep / distance);
}

}  // namespace

void Resource::SetSpeedAnim(float unitsPerSecond) {
  if (!(unitsPerSecond >= 0)) throw std::invalid_argument("Resource._speedAnim must be at least 0, got " + std::to_string(unitsPerSecond));
  _speedAnim = unitsPerSecond;
}

void Resource::SetLimitFall(float worldY) {
  if (!(worldY >= 0 && worldY <= 0.2f))
    throw std::invalid_argument("Resource._limitFall must be between 0 and 0.2, got " + std::to_string(worldY));
  _limitFall = worldY;
}

void Resource::OnCreate() { _collider = GetComponent<engine::Collider>(); }

void Resource::OnActivated() {
  ++_spawn;
  if (engine::Collider* c = _collider.TryGet()) c->SetEnabled(false);
  GetTransform().SetLocalScale(engine::Vector3::One());
}

engine::Collider& Resource::GetCollider() {
  if (!_collider) _collider = GetComponent<engine::Collider>();  // added after the item was made
  if (!_collider) throw std::logic_error("Resource '" + GetGameObject().Name() + "' has no collider");
  return *_collider;
}

void Resource::StopMotion() {
  engine::StopRoutine(_fall);
  engine::StopRoutine(_flight);
  _fall = {};
  _flight = {};
}

void Resource::Drop(engine::Transform& parent) {
  engine::Vector3 away = GetTransform().Position() - parent.Position();
  float angle = engine::Random::Range(-kDropSpreadDegrees, kDropSpreadDegrees);
  engine::Vector3 direction = engine::Quaternion::AngleAxis(angle, engine::Vector3::Up()) * away;
  StopMotion();
  _fall = engine::StartRoutine(*this, Fall(engine::Ref<Resource>(this), direction));
}

void Resource::Take() {
  StopMotion();
  GetCollider().SetEnabled(false);
}

engine::Routine Resource::Move(engine::Transform& target) {
  return Flight(engine::Ref<Resource>(this), engine::Ref<engine::Transform>(&target), _spawn);
}

void Resource::MoveTo(engine::Transform& target) {
  StopMotion();
  _flight = engine::StartRoutine(*this, Move(target));
}

// Steps once per frame with the scaled frame time; the end test opens each step.
engine::Routine Resource::Fall(engine::Ref<Resource> self, engine::Vector3 direction) {
  float t = 0;
  const float g = engine::Random::Range(kGravityMin, kGravityMax);
  while (true) {
    Resource* item = self.TryGet();
    if (item == nullptr) co_return;
    engine::Transform& tr = item->GetTransform();
    if (tr.Position().y <= item->_limitFall) {
      item->GetCollider().SetEnabled(true);
      co_return;
    }
    const float dt = engine::Time::DeltaTime();
    t += dt;
    tr.Translate({direction.x * dt, (item->_force - t * g) * dt, direction.z * dt});
    co_yield nullptr;
  }
}

// Follows the target's current position each frame; returns the item to the pool on arrival. A
// target that is gone ends the flight where the item is, back in the pool (never a lost item); an
// item that is gone, or was pooled and handed out again meanwhile, is left alone.
engine::Routine Resource::Flight(engine::Ref<Resource> self, engine::Ref<engine::Transform> target, unsigned spawn) {
  while (true) {
    Resource* item = self.TryGet();
    if (item == nullptr || item->_spawn != spawn || !item->GetGameObject().ActiveInHierarchy()) co_return;
    engine::Transform* goal = target.TryGet();
    engine::Transform& tr = item->GetTransform();
    if (goal == nullptr || (tr.Position() - goal->Position()).SqrMagnitude() < kArrivalSqr) {
      item->_flight = {};
      PoolManager::SetPool(item->GetGameObject());
      co_return;
    }
    tr.SetPosition(MoveTowards(tr.Position(), goal->Position(), engine::Time::DeltaTime() * item->_speedAnim));
    co_yield nullptr;
  }
}

}  // namespace game
