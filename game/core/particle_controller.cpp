/*
 * Caches the particle system in OnCreate, which OnSpawn and Tick then dereference; SetPool
 * deactivates the object, which also ends its ticking.
 */
#include "game/core/particle_controller.hpp"

#include "game/core/pool_manager.hpp"

namespace game {

void ParticleController::OnCreate() { _particleSystem = GetComponent<engine::ParticleSystem>(); }

void ParticleController::OnSpawn() { _particleSystem->Play(); }

void ParticleController::Tick() {
  if (!_particleSystem->IsPlaying()) PoolManager::SetPool(GetGameObject());
}

}  // namespace game
