#pragma once
// FlaskResource: a thrown-away flask (a pooled template with a mesh renderer). The player's flask
// throws one when a refill of another colour replaces more than one unit of paint.
//
// `Throw(direction, color, count)` shows the old paint ("_Fill" = count, "_FirstColor" = color, at
// scale 1), turns the direction by a random −30..30° about the vertical axis and starts the throw:
//   flight: t runs 0..1 at `_speedDrop` per second; the world height is `_posY`(t), the flask drifts
//           along the direction at `_distance` per second and turns from its rotation towards
//           (90°, a random −30..30° yaw, 0);
//   shrink: t runs 0..1 again; the uniform scale is `_scaleCurve`(t);
//   burst:  the failure haptic (when vibration is on), `_explosion` played once, a splash
//           (`_prefabClouds` with an ExplosionFlask) from the pool at the flask, coloured; the flask
//           goes back to the pool.
// Each phase is a timed sequence stepping once per rendered frame with the scaled frame time; the
// first flight step runs inside Throw, and a phase whose t has reached 1 hands over one frame later.
// Main thread only.
#include <memory>

#include "engine/audio/audio_clip.hpp"
#include "engine/core/world.hpp"
#include "engine/math/vector.hpp"
#include "engine/render/renderer.hpp"
#include "engine/routine/routine.hpp"
#include "game/paint/animation_curve.hpp"

namespace game {

class FlaskResource : public engine::Component {
 public:
  // Where the throw is (inspection and tests).
  enum class Phase { Idle, Flight, Shrink };

  // Starts a throw; a throw already running on this flask is stopped first. count: the fill 0..1
  // (clamped). Throws engine::MissingReferenceError when the renderer is not set.
  void Throw(engine::Vector3 direction, engine::Color color, float count);

  // Editor values.
  float SpeedDrop() const { return _speedDrop; }
  void SetSpeedDrop(float perSecond);  // above 0 (std::invalid_argument otherwise: t would never end)
  void SetPosY(AnimationCurve curve) { _posY = std::move(curve); }
  void SetScaleCurve(AnimationCurve curve) { _scaleCurve = std::move(curve); }
  void SetDistance(float perSecond) { _distance = perSecond; }
  void SetRendererFlask(engine::MeshRenderer* renderer) { _rendererFlask = engine::Ref<engine::MeshRenderer>(renderer); }
  void SetPrefabClouds(engine::Prefab prefab) { _prefabClouds = std::move(prefab); }
  void SetExplosion(std::shared_ptr<engine::AudioClip> clip) { _explosion = std::move(clip); }

  engine::Color PaintColor() const { return _color; }
  Phase CurrentPhase() const { return _phase; }
  // The direction the running throw drifts along (after its random turn).
  engine::Vector3 ThrowDirection() const { return _direction; }

  // Euler angles in degrees (x, y, z; each in -180..180) of a rotation made by Quaternion::Euler
  // (z, then x, then y). At x = ±90° y and z are not apart; z is reported as 0 there.
  static engine::Vector3 EulerAngles(engine::Quaternion q);

 protected:
  void OnDeactivated() override { _phase = Phase::Idle; }

 private:
  engine::Routine ThrowSequence(engine::Vector3 direction);
  void Burst();

  float _speedDrop = 1;    // phase time per second: a phase lasts about 1 / _speedDrop s
  AnimationCurve _posY = AnimationCurve::Constant(0);        // world height over flight time 0..1
  AnimationCurve _scaleCurve = AnimationCurve::Linear(0, 1, 1, 0);  // uniform scale over shrink time 0..1
  float _distance = 1;     // horizontal speed factor of the flight (per second)
  engine::Ref<engine::MeshRenderer> _rendererFlask;
  engine::Prefab _prefabClouds;  // the splash, with an ExplosionFlask
  std::shared_ptr<engine::AudioClip> _explosion;
  engine::Color _color{1, 1, 1, 1};
  engine::MaterialPropertyBlock _propertyBlock;

  Phase _phase = Phase::Idle;
  engine::Vector3 _direction{};
};

}  // namespace game
