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
  Step(30);
  EXPECT_TRUE(ps.IsPlaying());
  go.SetActive(false);
  EXPECT_FALSE(ps.IsPlaying());
}

}  // namespace
}  // namespace engine::testing
