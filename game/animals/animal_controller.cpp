/*
 * Moves an animal between random points of a polygon. OnStart derives the sides and the centre
 * from the corners and picks the first target; from then on Tick switches between walking and
 * idling on `_isMove`, and FindTarget starts each new walk. `_timer` counts the idle time only,
 * and paint steps write to it too.
 */
#include "game/animals/animal_controller.hpp"

#include <cmath>
#include <stdexcept>

#include "engine/app/random.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/time.hpp"
#include "game/core/extension_vector.hpp"
#include "game/core/game_events.hpp"

namespace game {

void AnimalController::SetStepIteration(float step) {
  // Written as a negated range so that NaN, which fails every comparison, is rejected too.
  if (!(step >= 0.5f && step <= 5)) throw std::invalid_argument("AnimalController._stepIteration must be 0.5 to 5");
  _stepIteration = step;
}

void AnimalController::SetSpeed(float speed) {
  if (!(speed >= 0) || !std::isfinite(speed)) throw std::invalid_argument("AnimalController._speed must be at least 0");
  _speed = speed;
}

void AnimalController::SetTimeIdle(float seconds) {
  if (!(seconds >= 3) || !std::isfinite(seconds)) throw std::invalid_argument("AnimalController._timeIdle must be at least 3");
  _timeIdle = seconds;
}

void AnimalController::OnStart() {
  _animator = engine::Ref<engine::Animator>(GetComponent<engine::Animator>());
  _drawingObject = engine::Ref<DrawingObject>(GetComponent<DrawingObject>());
  _raycast = {100, 0, 0};
  _sides.clear();
  // The last side joins the final corner back to the first, so four corners give four sides. With
  // fewer than three the list stays empty and no point tests as inside.
  if (_points.size() > 2) {
    for (size_t i = 1; i < _points.size(); ++i) _sides.push_back({_points[i - 1], _points[i]});
    _sides.push_back({_points.back(), _points.front()});
  }
  engine::Vector3 sum{};
  for (const auto& p : _points) sum = sum + p;
  // The mean of the corners; the empty case avoids dividing by zero.
  _centre = _points.empty() ? sum : sum * (1.0f / static_cast<float>(_points.size()));
  FindTarget();
  // This replaces the time left rather than adding to it. During a walk it has no effect, as
  // arrival sets the timer anew.
  if (auto* obj = _drawingObject.TryGet(); obj != nullptr && _paintedAddId == 0)
    _paintedAddId = obj->PaintedAdd.Subscribe([this](float, ColorType) { _timer = kHoldAfterPaint; });
}

void AnimalController::OnDestroyed() {
  if (auto* obj = _drawingObject.TryGet()) obj->PaintedAdd.Unsubscribe(_paintedAddId);
  _paintedAddId = 0;
}

bool AnimalController::CheckTargetInsidePolygon(engine::Vector3 point) {
  _raycast.z = _target.z;
  int crossings = 0;
  for (const Side& side : _sides)
    if (ExtensionVector::AreLineSegmentsIntersectingDotProduct(side.First, side.Second, point, _raycast)) ++crossings;
  // From the middle of a square the segment crosses one side, so the point is inside; from a point
  // beyond the square's far side it crosses two or none.
  return crossings % 2 == 1;
}

void AnimalController::FindTarget() {
  const float heading = engine::Random::Range(0.0f, 360.0f);
  const engine::Quaternion turn = engine::Quaternion::AngleAxis(heading, engine::Vector3::Up());
  engine::Vector3 candidate = _centre;
  // The centre is tested first, then points further out. With a step of 1 and the edge 3.5 away,
  // 1, 2 and 3 are accepted, 4 fails, and the target lies 3 from the centre.
  for (int k = 1; CheckTargetInsidePolygon(candidate); ++k) {
    _target = candidate;
    candidate = _centre + turn * engine::Vector3{0, 0, _stepIteration * static_cast<float>(k)};
  }
  if (GameEvents::IsHeard())
    GameEvents::Write("AnimalTarget", {{"animal", GetGameObject().Name()}, {"target", {_target.x, _target.y, _target.z}}});
  _isMove = true;
  if (auto* animator = _animator.TryGet()) animator->CrossFade(_moveAnim, 0);
}

void AnimalController::Tick() {
  const float dt = engine::Time::DeltaTime();
  engine::Transform& t = GetTransform();
  if (_isMove) {
    t.SetPosition(engine::Vector3::MoveTowards(t.Position(), _target, _speed * dt));
    const engine::Vector3 look = _target - t.Position();
    // Almost on the target there is no usable direction to look in, so the rotation is kept.
    if (look.SqrMagnitude() > 1e-8f)
      t.SetLocalRotation(engine::Quaternion::RotateTowards(t.LocalRotation(), engine::Quaternion::LookRotation(look),
                                                           kTurnRate * dt));
    if (engine::Vector3::Distance(t.Position(), _target) < kArriveDistance) {
      _isMove = false;
      // With `_timeIdle` at its minimum of 3 this gives 2 to 5 seconds, so the wait is never
      // negative.
      _timer = _timeIdle + engine::Random::Range(-1.0f, 2.0f);
      if (auto* animator = _animator.TryGet()) animator->CrossFade(_idleAnim, 0);
    }
  } else {
    _timer -= dt;
    if (_timer < 0) FindTarget();
  }
}

}  // namespace game
