/*
 * Colours a splash, starts it and hands its object back to the pool when it ends. The setters fill
 * the two lists, SetColor then starts the first highlight system, and the frame hook watches that
 * same system. The lists must therefore be filled before SetColor is called.
 */
#include "game/paint/explosion_flask.hpp"

#include <stdexcept>
#include <string>

#include "engine/core/game_object.hpp"
#include "game/core/pool_manager.hpp"

namespace game {

namespace {

void Check(const std::vector<engine::ParticleSystem*>& systems, const char* field) {
  for (size_t i = 0; i < systems.size(); ++i)
    if (systems[i] == nullptr)
      throw std::invalid_argument(std::string("ExplosionFlask: ") + field + "[" + std::to_string(i) + "] is null");
}

// Refills the list in place.
void Fill(ExplosionFlask::ParticlesList& out, const std::vector<engine::ParticleSystem*>& systems) {
  out.clear();
  out.reserve(systems.size());
  // A fresh entry has the default white to white range, so refilling a list drops the colours an
  // earlier SetColor gave it.
  for (engine::ParticleSystem* system : systems) out.push_back({engine::Ref<engine::ParticleSystem>(system), {}});
}

}  // namespace

void ExplosionFlask::SetParticles(const std::vector<engine::ParticleSystem*>& highlight,
                                  const std::vector<engine::ParticleSystem*>& dark) {
  // Both lists are checked before either is refilled, so a null in `dark` leaves the old highlight
  // list in place too.
  Check(highlight, "_particlesHighlight");
  Check(dark, "_particlesDark");
  Fill(_particlesHighlight, highlight);
  Fill(_particlesDark, dark);
}

void ExplosionFlask::SetParticlesHighlight(const std::vector<engine::ParticleSystem*>& highlight) {
  Check(highlight, "_particlesHighlight");
  Fill(_particlesHighlight, highlight);
}

void ExplosionFlask::SetParticlesDark(const std::vector<engine::ParticleSystem*>& dark) {
  Check(dark, "_particlesDark");
  Fill(_particlesDark, dark);
}

void ExplosionFlask::SetColor(engine::Color color) {
  if (_particlesHighlight.empty())
    throw std::logic_error("ExplosionFlask '" + GetGameObject().Name() + "': _particlesHighlight is empty");
  _particlesHighlight.front().system->Play();
  // For red paint (1, 0, 0, 1), highlights run from white to red and dark systems from red to
  // grey.
  for (Particles& p : _particlesHighlight) p.colorOverLifetime = {kHighlightStart, color};
  for (Particles& p : _particlesDark) p.colorOverLifetime = {color, kDarkEnd};
}

void ExplosionFlask::OnFrameUpdate() {
  // Without a highlight system nothing plays: the splash is over at once.
  if (!_particlesHighlight.empty() && _particlesHighlight.front().system->IsPlaying()) return;
  PoolManager::SetPool(GetGameObject());
}

}  // namespace game
