#pragma once
// A factory's work effect made of a particle system (the smoke from its chimney): it emits while the
// factory works and stops emitting, letting the smoke in the air drift away, once the factory stands
// idle. Nothing happens once the particle system is gone.
//   factory.SetFeedbacksWork(std::make_shared<game::FactoryWorkSmoke>(smoke));
#include "engine/core/object.hpp"
#include "engine/render/particle_system.hpp"
#include "game/factories/factory_base.hpp"

namespace game {

class FactoryWorkSmoke final : public IFactoryFeedback {
 public:
  explicit FactoryWorkSmoke(engine::ParticleSystem& smoke) : _smoke(&smoke) {}
  void PlayFeedbacks() override {
    if (engine::ParticleSystem* smoke = _smoke.TryGet()) smoke->Play();
  }
  void StopFeedbacks() override {
    if (engine::ParticleSystem* smoke = _smoke.TryGet()) smoke->Stop();
  }
  engine::ParticleSystem* Smoke() const { return _smoke.TryGet(); }

 private:
  engine::Ref<engine::ParticleSystem> _smoke;
};

}  // namespace game
