#pragma once
// FactoryGrowIn: a factory's spawn effect. Played (by EnableObject, through Feedback()) it grows the
// factory's object from scale 0 to the local scale the object had when this component was created
// (or SetTargetScale), linearly over `_duration` seconds of scaled time, and then calls
// EnableObjectFactory of the FactoryBase on the same object. On the factory's object:
//   auto& grow = factoryObject.AddComponent<game::FactoryGrowIn>();
//   factory.SetFeedbacksSpawn(grow.Feedback());
#include <memory>

#include "engine/math/vector.hpp"
#include "game/core/cached_behaviour.hpp"
#include "game/core/i_tick.hpp"
#include "game/factories/factory_base.hpp"

namespace game {

class FactoryGrowIn : public CachedBehaviour, public ITick {
 public:
  void SetDuration(float seconds);  // above 0, else std::invalid_argument
  void SetTargetScale(engine::Vector3 scale) { _targetScale = scale; }
  engine::Vector3 TargetScale() const { return _targetScale; }
  bool IsPlaying() const { return _playing; }

  void Play();
  void Stop() { _playing = false; }
  // A spawn effect that plays this grow-in while the component exists (nothing once it is gone).
  std::shared_ptr<IFactoryFeedback> Feedback();
  void Tick() override;

 protected:
  void OnCreate() override;

 private:
  float _duration = 0.5f;
  float _elapsed = 0;
  bool _playing = false;
  engine::Vector3 _targetScale = engine::Vector3::One();
};

}  // namespace game
