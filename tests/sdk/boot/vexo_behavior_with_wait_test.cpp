/*
 * Checks when a component that waits for both a loaded core and a singleton gets its enable and
 * disable calls. The fixture boots the core until only SetLoadedAllSystems is missing, and the
 * tests then vary the order of three events: core loaded, Service created, component switched off.
 * The waiter's two counters record which calls came through. The last test checks the core's own
 * awaitable without a component.
 */
#include <gtest/gtest.h>

#include "sdk/boot/vexo_behavior_with_wait.hpp"
#include "sdk/boot/vexo_game_settings_so.hpp"
#include "tests/support/engine_fixture.hpp"

namespace vexo {
namespace {

class Service : public VexoSingleton<Service> {};

class Waiter : public VexoBehaviorWithWait<Service> {
 public:
  int enabled = 0;
  int disabled = 0;

 protected:
  void VexoOnEnable() override { ++enabled; }
  void VexoOnDisable() override { ++disabled; }
};

class VexoBehaviorWithWaitTest : public engine::testing::EngineFixture {
 protected:
  void SetUp() override {
    Scenes().SetBuildList({{"Boot", "Assets/Boot.scene", {}}, {VexoGameSettingsSo::SplashScreenSceneName, "Assets/Splash.scene", {}}});
    // Same order as a real launch: registration, the step before the scene, then the scene load
    // that moves the core's state on.
    VexoGameCore::SubsystemRegistration();
    VexoGameCore::BeforeSceneLoad();
    Scenes().LoadSceneNow(0);  // the core reaches LoadedWaitSystems
  }
  void LoadAll() { VexoGameCore::SetLoadedAllSystems(); }
  Waiter& MakeWaiter() { return engine::GameObject::Create("W").AddComponent<Waiter>(); }
};

TEST_F(VexoBehaviorWithWaitTest, LoadedCoreAndPresentSingletonCallThroughAtOnce) {
  LoadAll();
  Service::InstantiateSingleton(true);
  auto& w = MakeWaiter();
  EXPECT_EQ(w.enabled, 1);
  w.GetGameObject().SetActive(false);
  EXPECT_EQ(w.disabled, 1);
}

TEST_F(VexoBehaviorWithWaitTest, SwitchedOffBeforeTheCoreLoadsNeverEnablesButDisablesOnceLoaded) {
  Service::InstantiateSingleton(true);
  auto& w = MakeWaiter();
  Step(2);
  w.GetGameObject().SetActive(false);
  Step(10);
  EXPECT_EQ(w.enabled + w.disabled, 0);
  LoadAll();
  Step(2);
  // Both waits were pending when the core loaded. The enable wait finds the component off and
  // gives up, while the disable call still goes through, so a subclass must cope with a disable
  // that had no enable before it.
  EXPECT_EQ(w.enabled, 0);
  EXPECT_EQ(w.disabled, 1);
}

TEST_F(VexoBehaviorWithWaitTest, MissingSingletonKeepsPollingUntilSwitchedOff) {
  LoadAll();
  auto& w = MakeWaiter();
  Step(100);
  EXPECT_EQ(w.enabled, 0);
  w.GetGameObject().SetActive(false);
  EXPECT_EQ(w.disabled, 0) << "no instance: nothing is called";
  Service::InstantiateSingleton(true);
  Step(10);
  EXPECT_EQ(w.enabled, 0) << "the enable wait gave up when the component was switched off";
}

TEST_F(VexoBehaviorWithWaitTest, SingletonThatAppearsLaterIsWaitedFor) {
  LoadAll();
  auto& w = MakeWaiter();
  Step(3);
  Service::InstantiateSingleton(true);
  // One frame is enough, so the wait looks again on each frame.
  Step(1);
  EXPECT_EQ(w.enabled, 1);
}

TEST_F(VexoBehaviorWithWaitTest, WaitLoadAllCompletesOnTheFirstCheckThatFindsIt) {
  auto pending = VexoGameCore::WaitLoadAll();
  Step(3);
  EXPECT_FALSE(pending.IsCompleted());
  LoadAll();
  Step();
  EXPECT_TRUE(pending.IsCompleted());
  EXPECT_TRUE(VexoGameCore::WaitLoadAll().IsCompleted()) << "already loaded: at once";
}

}  // namespace
}  // namespace vexo
