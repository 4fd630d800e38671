/*
 * Moves and scales a scene object through routines that advance a clamped progress each frame and
 * feed it to curves. Fall, Rescale and Jitter each stop their own running routine by its handle
 * and start a new one. They do not stop one another: falling and jittering both write the world
 * position, landing and rescaling both write the local scale. The list of switched-off colliders
 * outlives a replaced fall, and the start scale is kept so that a replaced rescale can go back to
 * it.
 */
#include "game/painting/animation_object.hpp"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

#include "engine/core/guard.hpp"
#include "engine/core/time.hpp"
#include "engine/render/particle_system.hpp"
#include "game/core/sound_manager.hpp"

namespace game {

namespace {

// The sequences loop until progress reaches 1, so a speed of 0 or below would never end them. The
// negated test also turns away NaN, which is not above 0; infinity needs the separate check.
float Positive(float value, const char* field) {
  if (!(value > 0) || !std::isfinite(value))
    throw std::invalid_argument(std::string("AnimationObject.") + field + " must be above 0, got " + std::to_string(value));
  return value;
}

// Enabled sphere colliders on active objects of the hierarchy, depth first, added to `out`.
void GatherColliders(engine::GameObject& go, std::vector<engine::Ref<engine::SphereCollider>>& out) {
  if (!go.ActiveInHierarchy()) return;
  // Disabled colliders are left out, so landing does not switch on one that was off before the
  // fall, and one already switched off by a running fall is not listed again.
  for (const auto& component : go.Components())
    if (component->IsAlive())
      if (auto* c = dynamic_cast<engine::SphereCollider*>(component.get()); c != nullptr && c->Enabled()) out.emplace_back(c);
  engine::Transform& t = go.GetTransform();
  for (size_t i = 0; i < t.ChildCount(); ++i) GatherColliders(t.GetChild(i).GetGameObject(), out);
}

}  // namespace

void AnimationObject::SetRatioHeight(float height) {
  if (!std::isfinite(height)) throw std::invalid_argument("AnimationObject._ratioHeight must be finite");
  _ratioHeight = height;
}
void AnimationObject::SetSpeedFall(float perSecond) { _speedFall = Positive(perSecond, "_speedFall"); }
void AnimationObject::SetSpeedScale(float perSecond) { _speedScale = Positive(perSecond, "_speedScale"); }
void AnimationObject::SetSpeedJitter(float perSecond) { _speedJitter = Positive(perSecond, "_speedJitter"); }

void AnimationObject::Fall(float delay) {
  // Colliders an earlier fall switched off (one replaced now, or one cut off by a deactivation) stay
  // in the list and come back with this landing.
  engine::StopRoutine(_fall);
  // Found straight into the list (its room taken as the level is built), then switched off in order.
  const size_t first = _sphereColliders.size();
  GatherColliders(GetGameObject(), _sphereColliders);
  for (size_t i = first; i < _sphereColliders.size(); ++i) _sphereColliders[i]->SetEnabled(false);
  _fall = engine::StartRoutine(*this, FallSequence(engine::Ref<AnimationObject>(this), delay));
}

engine::Routine AnimationObject::FallSequence(engine::Ref<AnimationObject> self, float delay) {
  engine::Transform& t = self->GetTransform();
  engine::Vector3 p = t.Position();
  t.SetPosition({p.x, self->_ratioHeight, p.z});
  co_yield engine::WaitForSeconds{delay};

  float progress = 0;
  while (progress < 1) {
    // The clamp makes the last step evaluate the curve at exactly 1 whatever the frame time: at
    // speed 2 a 0.1 s frame adds 0.2, and 0.9 goes to 1, not 1.1.
    progress = std::clamp(progress + engine::Time::DeltaTime() * self->_speedFall, 0.0f, 1.0f);
    // x and z date from the start of the fall, so a sideways move made meanwhile is overwritten. A
    // curve value of 0.75 with a height of 5 gives y = 3.75.
    self->GetTransform().SetPosition({p.x, self->_posY.Evaluate(progress) * self->_ratioHeight, p.z});
    co_yield nullptr;
  }

  // Guarded because an error from the sound would end the sequence here and leave the colliders
  // off.
  if (self->_fallClip) engine::Guarded([&] { SoundManager::PlaySound(self->_fallClip, false); });

  float landing = 0;
  while (landing < 1) {
    landing = std::clamp(landing + engine::Time::DeltaTime(), 0.0f, 1.0f);
    self->GetTransform().SetLocalScale(
        {self->_scaleX.Evaluate(landing), self->_scaleY.Evaluate(landing), self->_scaleZ.Evaluate(landing)});
    co_yield nullptr;
  }

  // A collider destroyed during the fall is skipped. Clearing the list afterwards keeps a later
  // fall from touching these entries again.
  for (auto& c : self->_sphereColliders)
    if (engine::SphereCollider* collider = c.TryGet()) collider->SetEnabled(true);
  self->_sphereColliders.clear();
}

void AnimationObject::Rescale() {
  // The start scale is put back before it is read again. Otherwise a rescale caught at 1.3 times
  // the size would take that as its base, and repeated calls would make the object drift in size.
  if (IsRescaling()) {
    engine::StopRoutine(_rescale);
    GetTransform().SetLocalScale(_rescaleFrom);
  }
  _rescaleFrom = GetTransform().LocalScale();
  _rescale = engine::StartRoutine(*this, RescaleSequence(engine::Ref<AnimationObject>(this), _rescaleFrom));
}

engine::Routine AnimationObject::RescaleSequence(engine::Ref<AnimationObject> self, engine::Vector3 scale) {
  engine::ParticleSystem* particles = self->GetComponent<engine::ParticleSystem>();
  bool played = false;
  float progress = 0;
  while (progress < 1) {
    progress = std::clamp(progress + engine::Time::DeltaTime() * self->_speedScale, 0.0f, 1.0f);
    self->GetTransform().SetLocalScale(scale * self->_totalScale.Evaluate(progress));
    // Tested after the step, so a long frame that jumps from 0 straight to 1 still plays the
    // particles; `played` keeps it to once per run. At speed 2 the mark is passed after about 0.15
    // s.
    if (!played && progress > 0.3f) {
      played = true;
      if (particles != nullptr && particles->IsAlive()) particles->Play();
    }
    co_yield nullptr;
  }
}

// Nothing has to be restored here, unlike in Rescale: a running jitter changes only the height,
// and the new one takes just x and z from the position passed in.
void AnimationObject::Jitter() {
  engine::StopRoutine(_jitter);
  _jitter = engine::StartRoutine(*this, JitterSequence(engine::Ref<AnimationObject>(this), GetTransform().Position()));
}

engine::Routine AnimationObject::JitterSequence(engine::Ref<AnimationObject> self, engine::Vector3 position) {
  float progress = 0;
  while (progress < 1) {
    progress = std::clamp(progress + engine::Time::DeltaTime() * self->_speedJitter, 0.0f, 1.0f);
    self->GetTransform().SetPosition({position.x, self->_jitterCurve.Evaluate(progress), position.z});
    co_yield nullptr;
  }
}

}  // namespace game
