/*
 * Drives a ParticleSystem through fixed steps of 0.02 s and checks when it plays, how many
 * particles are alive and which colour they have at a given age. Playback depends on scaled time
 * and on the object being active. The particle counts follow from emission rate, lifetime and
 * elapsed time, so they are exact numbers.
 */
#include <gtest/gtest.h>

#include "engine/render/particle_system.hpp"
#include "tests/support/engine_fixture.hpp"

namespace engine::testing {
namespace {

using ParticleSystemTest = EngineFixture;

TEST_F(ParticleSystemTest, PlaysForItsDurationOfScaledTime) {
  auto& ps = GameObject::Create("Sparks").AddComponent<ParticleSystem>();
  ps.duration = 0.1f;
  ps.Play();
  // Four steps reach 0.08 s, short of the 0.1 s duration; the fifth completes it.
  Step(4);
  EXPECT_TRUE(ps.IsPlaying());
  Step(1);
  EXPECT_FALSE(ps.IsPlaying());
  ps.Play();
  Time::SetTimeScale(0);
  Step(20);
  EXPECT_TRUE(ps.IsPlaying()) << "game time stands still at time scale 0";
}

TEST_F(ParticleSystemTest, PlayOnAwakeLoopAndDeactivation) {
  auto& go = GameObject::Create("Smoke");
  go.SetActive(false);
  auto& ps = go.AddComponent<ParticleSystem>();
  ps.loop = true;
  ps.duration = 0.1f;
  ps.Play();
  EXPECT_FALSE(ps.IsPlaying()) << "an inactive system does not start";
  go.SetActive(true);
  EXPECT_TRUE(ps.IsPlaying()) << "playOnAwake starts it on activation";
  // 0.6 s is six times the duration, so only looping keeps it playing.
  Step(30);
  EXPECT_TRUE(ps.IsPlaying());
  go.SetActive(false);
  EXPECT_FALSE(ps.IsPlaying());
}

TEST_F(ParticleSystemTest, StopLetsParticlesLiveOutAndClearRemovesThem) {
  auto& ps = GameObject::Create("Spray").AddComponent<ParticleSystem>();
  ps.loop = true;
  ps.rateOverTime = 50;
  ps.startLifetime = 0.5f;
  ps.Play();
  Step(10);  // 0.2 s
  EXPECT_EQ(ps.ParticleCount(), 10);
  Step(25);  // 0.7 s: the oldest have died, the count holds at rate x lifetime
  EXPECT_EQ(ps.ParticleCount(), 25);
  ps.Stop();
  Step(10);
  // The 0.2 s since the stop ends the 10 oldest of the 25 particles, at 50 born per second.
  EXPECT_EQ(ps.ParticleCount(), 15) << "stopped: no new ones, the living ones finish their life";
  ps.Clear();
  EXPECT_EQ(ps.ParticleCount(), 0);
  ps.Play();
  ps.Clear();
  Step(5);
  // Five steps are 0.1 s, which at 50 per second gives 5 new particles.
  EXPECT_EQ(ps.ParticleCount(), 5) << "a clear while playing keeps emitting";
}

TEST_F(ParticleSystemTest, ColorOverLifetimeRunsFromTheFirstToTheSecondColour) {
  auto& ps = GameObject::Create("Spray").AddComponent<ParticleSystem>();
  EXPECT_EQ(ps.ParticleColor(0.5f), (Color{1, 1, 1, 1})) << "off: the start colour";
  ps.colorOverLifetime.SetRange(Color{1, 0, 0, 1}, Color{1, 0, 0, 0.1f});
  EXPECT_EQ(ps.ParticleColor(0), (Color{1, 0, 0, 1}));
  EXPECT_FLOAT_EQ(ps.ParticleColor(1).a, 0.1f);
  // Halfway between 1 and 0.1 is 0.55.
  EXPECT_FLOAT_EQ(ps.ParticleColor(0.5f).a, 0.55f);
  EXPECT_FLOAT_EQ(ps.ParticleColor(7).a, 0.1f) << "clamped to the end of life";
}

}  // namespace
}  // namespace engine::testing
