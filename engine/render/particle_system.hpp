#pragma once
// A particle effect. The system is "playing" from `Play` until `duration` seconds of scaled game time
// have passed (a looping one until `Stop`). With `playOnAwake` it starts on each activation;
// deactivating its object stops it.
//
// Particles are counted, not simulated one by one: while playing it emits `rateOverTime` particles per
// second, each living `startLifetime` seconds, so `ParticleCount()` is how many are alive now. `Stop`
// ends the emission and lets the living ones finish their lifetime; `Clear` removes the living ones
// at once. A particle's colour is `startColor`, multiplied over its lifetime by `colorOverLifetime`
// when that is enabled (from `from` at birth to `to` at the end of its life):
//   spray.colorOverLifetime.SetRange(paint, Color{paint.r, paint.g, paint.b, 0.1f});
//
// The particles drawn (GetParticles) follow from the times alone, so the same frame always shows the
// same particles: particle k is born at Play + k / rateOverTime (and `burstCount` more at the start of
// each cycle), leaves the system's position in a cone of `coneAngle` degrees around the transform's
// forward at about `startSpeed`, falls with `gravityModifier` × 9.81 m/s², and grows from `startSize`
// to `startSize` × `endSizeMultiplier` over its life.
// Main thread only.
#include <cstdint>
#include <vector>
#include "engine/core/component.hpp"
#include "engine/math/vector.hpp"

namespace engine {

struct ColorOverLifetimeModule {
  bool enabled = false;
  Color from{1, 1, 1, 1};  // at birth
  Color to{1, 1, 1, 1};    // at the end of the particle's life

  // Enables the module with a two-colour range.
  void SetRange(Color birth, Color death) {
    enabled = true;
    from = birth;
    to = death;
  }
  // The multiplier at a point of a particle's life (0 birth .. 1 end; clamped).
  Color Evaluate(float lifeFraction) const;
};

struct Particle {
  Vector3 position;  // world space
  Color color;
  float size = 0;    // metres across
};

class ParticleSystem : public Component {
 public:
  float duration = 5;  // seconds of one emission cycle
  bool loop = false;
  bool playOnAwake = true;
  float rateOverTime = 10;   // particles per second while emitting
  float startLifetime = 1;   // seconds each particle lives
  Color startColor{1, 1, 1, 1};
  ColorOverLifetimeModule colorOverLifetime;
  int burstCount = 0;        // particles at the start of each cycle
  float startSpeed = 2;      // metres a second
  float startSize = 0.2f;    // metres across
  float endSizeMultiplier = 1;
  float coneAngle = 25;      // degrees from the forward
  float gravityModifier = 0;
  uint32_t randomSeed = 1;   // the same seed gives the same particles
  size_t maxParticles = 500;

  // Starts from the beginning (again, when it was playing). An inactive system does not start.
  void Play();
  // Ends the emission; living particles finish their lifetime.
  void Stop();
  // Removes every living particle now (the emission, when playing, goes on).
  void Clear();
  // Emitting.
  bool IsPlaying() const;
  // Seconds since Play (within `duration` when looping).
  float Time() const;
  // Particles alive now (whole particles).
  int ParticleCount() const;
  // The colour of a particle at a point of its life (startColor × colorOverLifetime).
  Color ParticleColor(float lifeFraction) const;
  // The living particles of this moment into `out` (cleared first), as the renderer draws them.
  void GetParticles(std::vector<Particle>& out) const;

 protected:
  void OnActivated() override;
  void OnDeactivated() override;

 private:
  double Elapsed() const;
  double EmissionEnd() const;  // game time at which emission ended or ends

  bool _playing = false;
  bool _played = false;
  double _startTime = 0;
  double _stopTime = 0;   // when Stop was called (valid once stopped after a Play)
  double _clearTime = -1e300;
};

}  // namespace engine
