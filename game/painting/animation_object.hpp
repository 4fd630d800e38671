#pragma once
// AnimationObject: the drop-in, rescale and jitter animations of a paintable object. Each curve maps
// a progress from 0 to 1 to a value. The sequences run on this component: they wait in scaled time,
// then step once per frame with the frame time; each progress starts at 0 and is clamped to 0..1
// after every increase, and a loop's end test opens each step.
//
//   Fall(delay)  sphere colliders off; at world height _ratioHeight (x and z kept) for `delay`
//                seconds; then height _posY(t) * _ratioHeight while t runs to 1 at _speedFall per
//                second; the landing clip; local scale (_scaleX(s), _scaleY(s), _scaleZ(s)) while s
//                runs to 1 in one second; colliders back on. The object cannot be found (so cannot
//                be painted) before it has landed.
//   Rescale()    local scale S * _totalScale(t), t at _speedScale per second; the particle system
//                of the object plays the first time t passes 0.3.
//   Jitter()     world height _jitterCurve(t), t at _speedJitter per second, x and z kept.
// Heights are absolute: height 0 is the ground of the map.
//
// Starting a sequence that is already running replaces it: a new fall keeps the colliders the
// running one switched off (they come back when the new one lands), a new rescale starts from the
// scale the running one started from. Main thread only.
#include <memory>
#include <vector>

#include "engine/audio/audio_clip.hpp"
#include "engine/core/world.hpp"
#include "engine/physics/collider.hpp"
#include "engine/routine/routine.hpp"
#include "game/paint/animation_curve.hpp"

namespace game {

class AnimationObject : public engine::Component {
 public:
  AnimationObject() { _sphereColliders.reserve(8); }

  void Fall(float delay);
  void Rescale();
  void Jitter();

  bool IsFalling() const { return engine::IsRoutineRunning(_fall); }
  bool IsRescaling() const { return engine::IsRoutineRunning(_rescale); }
  bool IsJittering() const { return engine::IsRoutineRunning(_jitter); }

  // Editor data. The speeds must be above 0 and the drop height finite, else std::invalid_argument.
  AnimationCurve _scaleX = AnimationCurve::Constant(1), _scaleY = AnimationCurve::Constant(1), _scaleZ = AnimationCurve::Constant(1);
  std::shared_ptr<engine::AudioClip> _fallClip;
  AnimationCurve _posY = AnimationCurve::Linear(0, 1, 1, 0);
  AnimationCurve _totalScale = AnimationCurve::Constant(1);
  AnimationCurve _jitterCurve = AnimationCurve::Constant(0);

  float RatioHeight() const { return _ratioHeight; }
  void SetRatioHeight(float height);
  float SpeedFall() const { return _speedFall; }
  void SetSpeedFall(float perSecond);
  float SpeedScale() const { return _speedScale; }
  void SetSpeedScale(float perSecond);
  float SpeedJitter() const { return _speedJitter; }
  void SetSpeedJitter(float perSecond);

  // The colliders the fall switched off (inspection and tests).
  const std::vector<engine::Ref<engine::SphereCollider>>& SphereColliders() const { return _sphereColliders; }

 private:
  static engine::Routine FallSequence(engine::Ref<AnimationObject> self, float delay);
  static engine::Routine RescaleSequence(engine::Ref<AnimationObject> self, engine::Vector3 scale);
  static engine::Routine JitterSequence(engine::Ref<AnimationObject> self, engine::Vector3 position);

  float _ratioHeight = 5;
  float _speedFall = 2;
  float _speedScale = 2;
  float _speedJitter = 4;
  std::vector<engine::Ref<engine::SphereCollider>> _sphereColliders;
  engine::RoutineHandle _fall, _rescale, _jitter;
  engine::Vector3 _rescaleFrom{1, 1, 1};
};

}  // namespace game
