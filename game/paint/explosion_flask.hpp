#pragma once
// ExplosionFlask: the coloured splash of a thrown-away flask (a pooled template).
//
// `SetColor(paint)` starts the first highlight particle system and gives every highlight system the
// colour-over-lifetime range white -> paint, every dark system paint -> grey (0.5, 0.5, 0.5, 1). Its
// frame hook returns the splash to the pool (PoolManager) as soon as the first highlight system has
// stopped playing, so that system's `duration` is how long a splash lasts. Main thread only.
//
// The engine's particle systems carry no colour module headless, so the ranges are kept here, one per
// system, for code and tests to read (`Highlight()[i].colorOverLifetime`).
#include <vector>

#include "engine/core/small_vector.hpp"
#include "engine/core/world.hpp"
#include "engine/math/vector.hpp"
#include "engine/render/particle_system.hpp"

namespace game {

class ExplosionFlask : public engine::Component {
 public:
  // A two-colour range: each particle's colour runs from `colorMin` to `colorMax` over its life.
  struct MinMaxGradient {
    engine::Color colorMin{1, 1, 1, 1};
    engine::Color colorMax{1, 1, 1, 1};
  };
  struct Particles {
    engine::Ref<engine::ParticleSystem> system;
    MinMaxGradient colorOverLifetime;
  };

  static constexpr engine::Color kHighlightStart{1, 1, 1, 1};
  static constexpr engine::Color kDarkEnd{0.5f, 0.5f, 0.5f, 1};

  // Editor set-up: `_particlesHighlight` (the first one drives the effect) and `_particlesDark`.
  // A null entry throws std::invalid_argument.
  void SetParticles(const std::vector<engine::ParticleSystem*>& highlight, const std::vector<engine::ParticleSystem*>& dark);
  // One list alone (a template's field), the other kept.
  void SetParticlesHighlight(const std::vector<engine::ParticleSystem*>& highlight);
  void SetParticlesDark(const std::vector<engine::ParticleSystem*>& dark);

  // Throws std::logic_error, naming the splash, when it has no highlight system (nothing would play
  // or end the splash); engine::MissingReferenceError when a system has been destroyed.
  void SetColor(engine::Color color);

  // A splash has a system or two of each kind: they are held in the component (no heap block when a
  // pool makes one in play).
  using ParticlesList = engine::SmallVector<Particles, 2>;
  const ParticlesList& Highlight() const { return _particlesHighlight; }
  const ParticlesList& Dark() const { return _particlesDark; }

 protected:
  void OnFrameUpdate() override;

 private:
  ParticlesList _particlesHighlight;
  ParticlesList _particlesDark;
};

}  // namespace game
