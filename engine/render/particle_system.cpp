#include "engine/render/particle_system.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/time.hpp"

namespace engine {
namespace {
// Frame times add up in single precision: a cycle counts as over within a microsecond of its end.
constexpr double kEndTolerance = 1e-6;

float Mix(float a, float b, float t) { return a + (b - a) * t; }
}  // namespace

Color ColorOverLifetimeModule::Evaluate(float lifeFraction) const {
  if (!enabled) return Color{1, 1, 1, 1};
  const float t = std::clamp(lifeFraction, 0.0f, 1.0f);
  return {Mix(from.r, to.r, t), Mix(from.g, to.g, t), Mix(from.b, to.b, t), Mix(from.a, to.a, t)};
}

void ParticleSystem::Play() {
  if (!IsActiveAndEnabled()) return;
  _playing = true;
  _played = true;
  _startTime = engine::Time::CurrentTime();
}

void ParticleSystem::Stop() {
  if (_playing) _stopTime = std::min(engine::Time::CurrentTime(), EmissionEnd());
  _playing = false;
}

void ParticleSystem::Clear() { _clearTime = engine::Time::CurrentTime(); }

double ParticleSystem::Elapsed() const { return engine::Time::CurrentTime() - _startTime; }

double ParticleSystem::EmissionEnd() const {
  if (!_playing) return _stopTime;
  if (loop) return std::numeric_limits<double>::infinity();
  return _startTime + static_cast<double>(duration);
}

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

int ParticleSystem::ParticleCount() const {
  if (!_played || rateOverTime <= 0 || startLifetime <= 0) return 0;
  const double now = engine::Time::CurrentTime();
  // Alive: emitted within the last lifetime, after the last Clear, while the emission ran.
  const double from = std::max({_startTime, now - static_cast<double>(startLifetime), _clearTime});
  const double to = std::min(now, EmissionEnd());
  if (to <= from) return 0;
  return static_cast<int>(std::floor((to - from) * static_cast<double>(rateOverTime) + kEndTolerance));
}

Color ParticleSystem::ParticleColor(float lifeFraction) const {
  const Color m = colorOverLifetime.Evaluate(lifeFraction);
  return {startColor.r * m.r, startColor.g * m.g, startColor.b * m.b, startColor.a * m.a};
}

void ParticleSystem::OnActivated() {
  if (playOnAwake) Play();
}

void ParticleSystem::OnDeactivated() { Stop(); }

}  // namespace engine
