#pragma once
// AnimalController: a paintable animal that wanders inside its fenced area. It walks in a straight
// line to a random point of the area, idles `_timeIdle` - 1 to `_timeIdle` + 2 seconds there and sets
// off again; while it idles, each paint step on it holds it for one more second.
//
// A target is found along a random heading from the area's centre: candidates `_stepIteration` apart
// are tested for being inside the polygon (an odd number of sides crossed by the segment to a far
// point at x = 100), and the last one inside is taken. Areas must stay at x below 100. An area of
// fewer than three corners has no inside: the animal keeps its previous target (the origin at first).
//
// Scene set-up: on the animal's object, with its DrawingObject and an Animator holding the idle and
// walk states. Each new target is written to the --events log as AnimalTarget. Main thread only.
#include <string>
#include <vector>

#include "engine/anim/animator.hpp"
#include "engine/core/world.hpp"
#include "engine/math/vector.hpp"
#include "game/core/cached_behaviour.hpp"
#include "game/core/i_tick.hpp"
#include "game/painting/drawing_object.hpp"

namespace game {

class AnimalController : public CachedBehaviour, public ITick {
 public:
  struct Side {
    engine::Vector3 First, Second;
  };
  static constexpr float kArriveDistance = 0.5f;  // closer than this, the animal has arrived
  static constexpr float kTurnRate = 360;         // degrees per second
  static constexpr float kHoldAfterPaint = 1;     // seconds an idle animal stays after a paint step

  void Tick() override;
  // Chooses a new target and starts walking to it.
  void FindTarget();
  // Whether `point` lies inside the area (strictly: touching a side or a corner does not count).
  bool CheckTargetInsidePolygon(engine::Vector3 point);

  // Editor values. std::invalid_argument for a step outside 0.5..5, a negative speed or an idle time
  // below 3, the ranges the editor allows (a zero step would never leave the area).
  void SetPoints(std::vector<engine::Vector3> points) { _points = std::move(points); }
  void SetStepIteration(float step);
  void SetSpeed(float speed);
  void SetTimeIdle(float seconds);
  void SetAnimations(std::string idle, std::string move) {
    _idleAnim = std::move(idle);
    _moveAnim = std::move(move);
  }
  void SetIdleAnim(std::string state) { _idleAnim = std::move(state); }
  void SetMoveAnim(std::string state) { _moveAnim = std::move(state); }
  // The editor's drawing of the corners; kept, not used while the game runs.
  void SetRadius(float radius) { _radius = radius; }
  void SetColor(engine::Color color) { _color = color; }

  // Run-time state (inspection and tests).
  engine::Vector3 Target() const { return _target; }
  engine::Vector3 Centre() const { return _centre; }
  const std::vector<Side>& Sides() const { return _sides; }
  bool IsMove() const { return _isMove; }
  float Timer() const { return _timer; }
  const std::vector<engine::Vector3>& Points() const { return _points; }

 protected:
  void OnStart() override;
  void OnDestroyed() override;

 private:
  std::vector<engine::Vector3> _points;
  float _stepIteration = 1;
  float _speed = 1;
  float _timeIdle = 3;
  std::string _idleAnim = "Idle";
  std::string _moveAnim = "Move";
  float _radius = 5;                          // editor drawing of the corners only
  engine::Color _color{1, 0, 0, 1};           // editor drawing of the corners only
  engine::Vector3 _target{};
  std::vector<Side> _sides;
  engine::Vector3 _raycast{};
  engine::Vector3 _centre{};
  bool _isMove = false;
  float _timer = 0;
  engine::Ref<engine::Animator> _animator;
  engine::Ref<DrawingObject> _drawingObject;
  engine::SubscriptionId _paintedAddId = 0;
};

}  // namespace game
