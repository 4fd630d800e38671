#pragma once
// RescueObject: the level's last paintable object. Hidden until the last zone has dissolved, it then
// grows in (`_totalScale` over progress at `_speedScale` per second, after `_delay`) while its own
// virtual camera shows it (priority 100, given back with 0 after a second `_delay`). It is painted
// like any object; once painted it leaves the player's search (layer 0), carries the player to
// `_pointEndPosition`, and 1.5 s later sends LevelCompleted while it swims away along `_direction`
// for `_timeAnim` seconds. Events: game / RescueShown, RescuePainted. Main thread only.
#include "engine/math/vector.hpp"
#include "engine/render/virtual_camera.hpp"
#include "engine/routine/routine.hpp"
#include "game/paint/animation_curve.hpp"
#include "game/painting/interaction_object.hpp"

namespace game {

class RescueObject : public InteractionObject {
 public:
  static constexpr float kLevelCompletedDelay = 1.5f;  // seconds after the painting
  static constexpr int kShowPriority = 100;

  void EnableObject(float delay) override;
  void PaintedFinalObject();

  // Editor values.
  AnimationCurve _totalScale{{0, 0}, {1, 1}};
  AnimationCurve _speed{{0, 0}, {1, 1}};
  float _speedScale = 1;
  float _delay = 1;
  float _timeAnim = 4;
  engine::Vector3 _direction{0, 0, 3};
  void SetPointEndPosition(engine::Transform* point) { _pointEndPosition = engine::Ref<engine::Transform>(point); }
  engine::Transform* PointEndPosition() const { return _pointEndPosition.TryGet(); }
  engine::VirtualCamera* Camera() const { return _camera.TryGet(); }

 protected:
  void OnCreate() override;
  void OnActivated() override;
  void OnDeactivated() override;

 private:
  static engine::Routine Show(engine::Ref<RescueObject> self);
  static engine::Routine Swim(engine::Ref<RescueObject> self);

  engine::Ref<engine::Transform> _pointEndPosition;
  engine::Ref<engine::VirtualCamera> _camera;
  engine::SubscriptionId _paintedId = 0;
};

}  // namespace game
