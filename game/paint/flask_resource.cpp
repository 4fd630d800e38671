/*
 * Runs a thrown flask from its launch to its return to the pool. Throw resets what the previous
 * use left behind and starts ThrowSequence, which moves, then shrinks the flask and ends in Burst.
 * Burst plays the effects, colours a splash with the paint kept since Throw, and releases the
 * flask even when an effect fails. The flask must already be at its launch position when Throw is
 * called, because the sequence reads it on starting.
 */
#include "game/paint/flask_resource.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <stdexcept>
#include <string>

#include "engine/app/random.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/time.hpp"
#include "game/core/pool_manager.hpp"
#include "game/core/sound_manager.hpp"
#include "game/paint/explosion_flask.hpp"
#include "platform/haptics/haptics.hpp"

namespace game {

namespace {

constexpr float kTurnDegrees = 30;   // the random turn of the direction and the random yaw
constexpr float kTargetPitch = 90;   // the flask ends its flight lying down

float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }

}  // namespace

void FlaskResource::SetSpeedDrop(float perSecond) {
  // The negated comparison also rejects NaN, which `perSecond <= 0` would let through.
  if (!(perSecond > 0) || !std::isfinite(perSecond))
    throw std::invalid_argument("FlaskResource: _speedDrop must be above 0 (got " + std::to_string(perSecond) + ")");
  _speedDrop = perSecond;
}

engine::Vector3 FlaskResource::EulerAngles(engine::Quaternion q) {
  constexpr float kDeg = 180.0f / std::numbers::pi_v<float>;
  q = q.Normalized();
  // Rounding can push the sine slightly past 1, where asin would return NaN.
  float sinX = std::clamp(2.0f * (q.w * q.x - q.y * q.z), -1.0f, 1.0f);
  float x = std::asin(sinX);
  float y, z;
  // This covers pitches within about 0.26° of ±90°. There both arguments of the usual yaw and roll
  // formulas shrink towards 0 and the angles become unreliable.
  if (std::fabs(sinX) > 0.99999f) {  // pitched straight up or down: fold the roll into the yaw
    y = std::atan2(2.0f * (q.w * q.y - q.x * q.z), 1.0f - 2.0f * (q.y * q.y + q.z * q.z));
    z = 0;
  } else {
    y = std::atan2(2.0f * (q.w * q.y + q.x * q.z), 1.0f - 2.0f * (q.x * q.x + q.y * q.y));
    z = std::atan2(2.0f * (q.w * q.z + q.x * q.y), 1.0f - 2.0f * (q.x * q.x + q.z * q.z));
  }
  return {x * kDeg, y * kDeg, z * kDeg};
}

void FlaskResource::Throw(engine::Vector3 direction, engine::Color color, float count) {
  // A sequence still running would go on moving this flask beside the new one, and both would
  // return it to the pool.
  engine::StopAllRoutines(*this);
  // A reused flask still has the scale its last shrink ended on.
  GetTransform().SetLocalScale(engine::Vector3::One());
  _color = color;

  _propertyBlock = engine::MaterialPropertyBlock();  // a new block for each throw
  _propertyBlock.SetFloat("_Fill", Clamp01(count));
  _propertyBlock.SetColor("_FirstColor", color);
  _rendererFlask->SetPropertyBlock(_propertyBlock);

  float turn = engine::Random::Range(-kTurnDegrees, kTurnDegrees);
  _direction = engine::Quaternion::AngleAxis(turn, engine::Vector3::Up()) * direction;
  engine::StartRoutine(*this, ThrowSequence(_direction));
}

engine::Routine FlaskResource::ThrowSequence(engine::Vector3 direction) {
  engine::Transform& transform = GetTransform();
  engine::Vector3 p = transform.Position();
  engine::Vector3 r0 = EulerAngles(transform.LocalRotation());
  float yaw = engine::Random::Range(-kTurnDegrees, kTurnDegrees);
  engine::Vector3 target{kTargetPitch, yaw, 0};

  _phase = Phase::Flight;
  float t = 0;
  while (t < 1) {
    float dt = engine::Time::DeltaTime();
    // With `_speedDrop` 2 and 0.25 s frames, t takes the values 0.5 and 1, so the phase has two
    // steps. The clamp makes the last step read the curve at exactly 1.
    t = Clamp01(t + dt * _speedDrop);
    // Height is read afresh from the curve and replaces the launch height, whereas x and z build
    // up from the launch position.
    p.y = _posY.Evaluate(t);
    p.x += direction.x * dt * _distance;
    p.z += direction.z * dt * _distance;
    // The turn is blended from the starting angles, not added per frame, so it ends on the target
    // at any frame rate. From a pitch of 0, t = 0.5 gives 45°.
    transform.SetLocalEulerAngles(r0 + (target - r0) * t);
    transform.SetPosition(p);
    co_yield nullptr;
  }

  _phase = Phase::Shrink;
  t = 0;
  while (t < 1) {
    t = Clamp01(t + engine::Time::DeltaTime() * _speedDrop);
    float s = _scaleCurve.Evaluate(t);
    transform.SetLocalScale({s, s, s});
    co_yield nullptr;
  }

  Burst();
}

void FlaskResource::Burst() {
  engine::GameObject& self = GetGameObject();
  try {
    SoundManager::PlayHaptic(platform::HapticPattern::Failure);
    SoundManager::PlaySound(_explosion, false);
    if (!_prefabClouds.build)
      throw std::logic_error("FlaskResource '" + self.Name() + "': _prefabClouds is not set");
    engine::GameObject& clouds = PoolManager::GetPool(_prefabClouds, GetTransform().Position());
    auto* splash = clouds.GetComponent<ExplosionFlask>();
    if (splash == nullptr)
      throw std::logic_error("FlaskResource '" + self.Name() + "': the splash '" + clouds.Name() + "' has no ExplosionFlask");
    splash->SetColor(_color);
  } catch (...) {
    // A broken effect still ends the throw: the flask never stays in the scene, shrunk and idle.
    _phase = Phase::Idle;
    PoolManager::SetPool(self);
    throw;
  }
  _phase = Phase::Idle;
  // The return comes last: from here on the pool may give this flask to another throw.
  PoolManager::SetPool(self);
}

}  // namespace game
