#include "engine/render/particle_system.hpp"

#include <cmath>

#include "engine/core/time.hpp"

namespace engine {
namespace {
// Frame times add up in single precision: a cycle counts as over within a microsecond of its end.
constexpr double kEndTolerance = 1e-6;
}  // namespace

void ParticleSystem::Play() {
  if (!IsActiveAndEnabled()) return;
  _playing = true;
  _startTime = engine::Time::CurrentTime();
}

void ParticleSystem::Stop() { _playing = false; }

double ParticleSystem::Elapsed() const { return engine::Time::CurrentTime() - _startTime; }

bool ParticleSystem::IsPlaying() const {
  if (!_playing) return false;
  return loop || Elapsed() < static_cast<double>(duration) - kEndTolerance;
}

float ParticleSystem::Time() const {
  if (!_playing) return 0;
  const double cycle = static_cast<double>(duration);
  double elapsed = Elapsed();
  if (loop && cycle > 0) elapsed = std::fmod(elapsed, cycle);
  else if (elapsed > cycle) elapsed = cycle;
  return static_cast<float>(elapsed);
}

void ParticleSystem::OnActivated() {
  if (playOnAwake) Play();
}

void ParticleSystem::OnDeactivated() { Stop(); }

}  // namespace engine
