/*
 * Runs the grow-in as a small state machine: Play resets it, Tick scales the object until the time
 * is up, then the factory on the same object is told to show its parts.
 */
#include "game/factories/factory_grow_in.hpp"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "engine/core/game_object.hpp"
#include "engine/core/time.hpp"

namespace game {

namespace {

class GrowInFeedback : public IFactoryFeedback {
 public:
  explicit GrowInFeedback(FactoryGrowIn* grow) : _grow(grow) {}
  void PlayFeedbacks() override {
    if (auto* g = _grow.TryGet()) g->Play();
  }
  void StopFeedbacks() override {
    if (auto* g = _grow.TryGet()) g->Stop();
  }

 private:
  // Weak, so a factory may keep the effect after the component is destroyed.
  engine::Ref<FactoryGrowIn> _grow;
};

}  // namespace

void FactoryGrowIn::SetDuration(float seconds) {
  if (!(seconds > 0) || !std::isfinite(seconds)) throw std::invalid_argument("FactoryGrowIn duration must be above 0");
  _duration = seconds;
}

// Must run before EnableCommon sets the scale to 0, or the target itself would be 0.
void FactoryGrowIn::OnCreate() { _targetScale = GetTransform().LocalScale(); }

void FactoryGrowIn::Play() {
  _elapsed = 0;
  _playing = true;
  GetTransform().SetLocalScale(engine::Vector3{0, 0, 0});
}

std::shared_ptr<IFactoryFeedback> FactoryGrowIn::Feedback() { return std::make_shared<GrowInFeedback>(this); }

void FactoryGrowIn::Tick() {
  if (!_playing) return;
  _elapsed += engine::Time::DeltaTime();
  // The cap makes the last frame land exactly on the target: 0.6 s of 0.5 s gives 1, not 1.2.
  float t = std::min(_elapsed / _duration, 1.0f);
  GetTransform().SetLocalScale(_targetScale * t);
  if (t < 1) return;
  _playing = false;
  if (auto* factory = GetComponent<FactoryBase>()) factory->EnableObjectFactory();
}

}  // namespace game
