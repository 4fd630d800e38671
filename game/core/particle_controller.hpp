#pragma once
// A pooled particle effect: started when the pool hands it out, and returned to the pool by its own
// tick once its particle system has stopped playing. Its object needs an engine::ParticleSystem; without
// one every tick fails with engine::MissingReferenceError.
#include "engine/render/particle_system.hpp"
#include "game/core/cached_behaviour.hpp"
#include "game/core/i_pool.hpp"
#include "game/core/i_tick.hpp"

namespace game {

class ParticleController : public CachedBehaviour, public IPool, public ITick {
 public:
  void OnCreate() override;  // fetches the particle system of its own object
  void OnSpawn() override;   // starts it
  void OnDespawn() override {}
  void Tick() override;  // back to the pool once the system has stopped

 private:
  engine::Ref<engine::ParticleSystem> _particleSystem;
};

}  // namespace game
