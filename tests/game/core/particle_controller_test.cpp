/*
 * Follows a pooled particle effect from spawn to its own return. GetPool starts the system through
 * the controller, the controller is then ticked by UpdateManager, and once the system has stopped
 * the object goes back to the pool and leaves the tick list. The second test shows what happens
 * when the controller has no system to watch.
 */
#include "game/core/particle_controller.hpp"

#include <gtest/gtest.h>

#include "game/core/pool_manager.hpp"
#include "game/core/update_manager.hpp"
#include "tests/game/core/probes.hpp"

namespace game::testing {
namespace {

class ParticleControllerTest : public engine::testing::EngineFixture {
 protected:
  // The controller depends on ticks, so the manager has to exist before a frame is stepped.
  void SetUp() override { vexo::VexoSingleton<UpdateManager>::InstantiateSingleton(true); }

  engine::Prefab sparks{"Sparks", [](engine::GameObject& root) {
                          root.AddComponent<ParticleController>();  // before its system: OnCreate still finds it
                          auto& ps = root.AddComponent<engine::ParticleSystem>();
                          ps.playOnAwake = false;
                          ps.duration = 0.1f;
                        }};
};

TEST_F(ParticleControllerTest, ASpawnedEffectPlaysAndReturnsItselfToThePoolWhenItHasStopped) {
  auto& effect = PoolManager::GetPool(sparks, {0, 2, 0});
  auto* ps = effect.GetComponent<engine::ParticleSystem>();
  EXPECT_TRUE(ps->IsPlaying());
  // The effect lasts 0.1 s: at 0.08 s it is still active, and at 0.08 + 0.04 = 0.12 s it has
  // stopped and been returned.
  StepSeconds(0.08);
  EXPECT_TRUE(effect.ActiveSelf());
  StepSeconds(0.04);
  EXPECT_FALSE(effect.ActiveSelf());
  EXPECT_EQ(PoolManager::PooledCount("Sparks"), 1u);
  EXPECT_EQ(UpdateManager::TicksCount(), 0u);

  auto& again = PoolManager::GetPool(sparks, {1, 0, 0});
  EXPECT_EQ(&again, &effect);
  EXPECT_TRUE(ps->IsPlaying());
  EXPECT_EQ(UpdateManager::TicksCount(), 1u);
  EXPECT_EQ(LoggedProblems(), "");
}

TEST_F(ParticleControllerTest, WithoutAParticleSystemEveryTickFailsWithAMissingReference) {
  engine::Prefab bare{"Bare", [](engine::GameObject& root) { root.AddComponent<ParticleController>(); }};
  EXPECT_THROW(PoolManager::GetPool(bare, {}), engine::MissingReferenceError);
  // GetPool has already thrown once; clearing the log makes sure the exception found below comes
  // from the tick in Step.
  LogCapture().Clear();
  Step();
  EXPECT_TRUE(LogCapture().Contains(engine::LogType::Exception, "MissingReferenceError"));
}

}  // namespace
}  // namespace game::testing
