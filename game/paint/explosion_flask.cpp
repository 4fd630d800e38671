#include "game/paint/explosion_flask.hpp"

#include <stdexcept>
#include <string>

#include "engine/core/game_object.hpp"
#include "game/core/pool_manager.hpp"

namespace game {

namespace {

std::vector<ExplosionFlask::Particles> ToParticles(const std::vector<engine::ParticleSystem*>& systems, const char* field) {
  std::vector<ExplosionFlask::Particles> out;
  out.reserve(systems.size());
  for (size_t i = 0; i < systems.size(); ++i) {
    if (systems[i] == nullptr)
      throw std::invalid_argument(std::string("ExplosionFlask: ") + field + "[" + std::to_string(i) + "] is null");
    out.push_back({engine::Ref<engine::ParticleSystem>(systems[i]), {}});
  }
  return out;
}

}  // namespace

void ExplosionFlask::SetParticles(const std::vector<engine::ParticleSystem*>& highlight,
                                  const std::vector<engine::ParticleSystem*>& dark) {
  auto h = ToParticles(highlight, "_particlesHighlight");
  auto d = ToParticles(dark, "_particlesDark");
  _particlesHighlight = std::move(h);
  _particlesDark = std::move(d);
}

void ExplosionFlask::SetColor(engine::Color color) {
  if (_particlesHighlight.empty())
    throw std::logic_error("ExplosionFlask '" + GetGameObject().Name() + "': _particlesHighlight is empty");
  _particlesHighlight.front().system->Play();
  for (Particles& p : _particlesHighlight) p.colorOverLifetime = {kHighlightStart, color};
  for (Particles& p : _particlesDark) p.colorOverLifetime = {color, kDarkEnd};
}

void ExplosionFlask::OnFrameUpdate() {
  // Without a highlight system nothing plays: the splash is over at once.
  if (!_particlesHighlight.empty() && _particlesHighlight.front().system->IsPlaying()) return;
  PoolManager::SetPool(GetGameObject());
}

}  // namespace game
