/*
 * Computes an emitter's state and its particles from the game clock whenever it is asked, so there
 * is no per-frame update and no stored particle list. Play, Stop and Clear only record times and
 * flags. EmissionEnd turns those into the last moment a particle can be born, which bounds both
 * the count and the list. Each particle's random values are hashed from the seed and its number,
 * so it keeps them from frame to frame.
 */
#include "engine/render/particle_system.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <limits>

#include "engine/core/game_object.hpp"
#include "engine/core/time.hpp"
#include "engine/core/transform.hpp"

namespace engine {
namespace {
// Frame times add up in single precision: a cycle counts as over within a microsecond of its end.
constexpr double kEndTolerance = 1e-6;

float Mix(float a, float b, float t) { return a + (b - a) * t; }

// A well-mixed hash of a particle's number and a channel: the particle's own random numbers, 0..1.
float Hash01(uint32_t seed, uint32_t index, uint32_t channel) {
  uint32_t h = seed * 0x9E3779B1u ^ index * 0x85EBCA77u ^ channel * 0xC2B2AE3Du;
  h ^= h >> 16;
  h *= 0x7FEB352Du;
  h ^= h >> 15;
  h *= 0x846CA68Bu;
  h ^= h >> 16;
  // The top 24 bits fit a float exactly, so the result can be 0 but never reaches 1.
  return static_cast<float>(h >> 8) / static_cast<float>(1u << 24);
}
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
  // Births are computed from this time alone, so playing again also drops the particles of the
  // previous run.
  _startTime = engine::Time::CurrentTime();
}

void ParticleSystem::Stop() {
  // Must come before the flag is cleared, because EmissionEnd returns the stored stop time once
  // the system is not playing. The minimum keeps the natural end: with a duration of 5, a Stop 8
  // seconds after Play records second 5. A repeated Stop leaves the time alone.
  if (_playing) _stopTime = std::min(engine::Time::CurrentTime(), EmissionEnd());
  _playing = false;
}

void ParticleSystem::Clear() { _clearTime = engine::Time::CurrentTime(); }

double ParticleSystem::Elapsed() const { return engine::Time::CurrentTime() - _startTime; }

double ParticleSystem::EmissionEnd() const {
  if (!_playing) return _stopTime;
  // Infinity lets callers take the minimum with the current time without a special case for loops.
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
  // With a cycle of 5, 12 elapsed seconds give 2. A loop with zero duration skips fmod, which
  // would give NaN, and is capped to 0 below.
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
  // At 10 particles a second with a lifetime of 1, the count is 2 after 0.25 seconds and 10 after
  // 3 seconds. The tolerance keeps a product just under a whole number from losing a particle.
  return static_cast<int>(std::floor((to - from) * static_cast<double>(rateOverTime) + kEndTolerance));
}

Color ParticleSystem::ParticleColor(float lifeFraction) const {
  const Color m = colorOverLifetime.Evaluate(lifeFraction);
  return {startColor.r * m.r, startColor.g * m.g, startColor.b * m.b, startColor.a * m.a};
}

void ParticleSystem::GetParticles(std::vector<Particle>& out) const {
  out.clear();
  if (!_played || startLifetime <= 0) return;
  const double now = engine::Time::CurrentTime();
  const double lifetime = static_cast<double>(startLifetime);
  const Transform& t = GetTransform();
  const Vector3 origin = t.Position();
  const Quaternion rotation = t.Rotation();
  // The limit of 89 degrees keeps the tangent finite and positive.
  const float spread = std::tan(std::clamp(coneAngle, 0.0f, 89.0f) * std::numbers::pi_v<float> / 180.0f);
  const Vector3 gravity{0, -9.81f * gravityModifier, 0};
  auto emit = [&](double bornAt, uint32_t index) {
    const double age = now - bornAt;
    // The cap keeps whatever is emitted first: the steady stream from oldest to newest, then the
    // bursts.
    if (age < 0 || age >= lifetime || bornAt < _clearTime || out.size() >= maxParticles) return;
    const float a = static_cast<float>(age);
    const float angle = Hash01(randomSeed, index, 0) * 2 * std::numbers::pi_v<float>;
    // The square root spreads directions evenly over the cone's disc; without it they would crowd
    // around the axis.
    const float radius = std::sqrt(Hash01(randomSeed, index, 1)) * spread;
    const Vector3 local = Vector3{std::cos(angle) * radius, std::sin(angle) * radius, 1}.Normalized();
    const float speed = startSpeed * (0.75f + 0.5f * Hash01(randomSeed, index, 2));
    const float life = a / startLifetime;
    // The position is solved directly from the age, as straight flight plus half of gravity times
    // age squared, so no earlier frame is needed.
    out.push_back(Particle{origin + (rotation * local) * (speed * a) + gravity * (0.5f * a * a), ParticleColor(life),
                           startSize * (1 + (endSizeMultiplier - 1) * life)});
  };
  const double end = std::min(now, EmissionEnd());
  if (rateOverTime > 0) {
    const double step = 1.0 / static_cast<double>(rateOverTime);
    const double from = std::max(_startTime, now - lifetime);
    // Starts at the first particle still within its lifetime. At rate 10 and lifetime 1, 3.05
    // seconds after Play, that is the ceiling of 20.5, so particle 21, born at 2.1.
    for (double k = std::ceil((from - _startTime) / step); _startTime + k * step <= end; k += 1)
      emit(_startTime + k * step, static_cast<uint32_t>(k));
  }
  if (burstCount > 0) {
    // The lower bound prevents a division by zero and a loop that would never advance.
    const double cycle = std::max(static_cast<double>(duration), 1e-3);
    // Skips cycles whose bursts have died out. With a cycle of 5 and a lifetime of 1, at 10.5
    // seconds it starts at cycle 1, whose burst emit rejects as too old, and then reaches the live
    // one at 10.
    const double first = loop ? std::max(0.0, std::floor((now - lifetime - _startTime) / cycle)) : 0;
    for (double c = first; _startTime + c * cycle <= end; c += 1) {
      // The high offset keeps burst numbers apart from those of the steady stream, so the two do
      // not share random values.
      for (int b = 0; b < burstCount; ++b)
        emit(_startTime + c * cycle, 0x80000000u + static_cast<uint32_t>(c) * 1024u + static_cast<uint32_t>(b));
      if (!loop) break;
    }
  }
}

void ParticleSystem::OnActivated() {
  if (playOnAwake) Play();
}

void ParticleSystem::OnDeactivated() { Stop(); }

}  // namespace engine
