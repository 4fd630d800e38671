#pragma once
// Where the engine's start-up stages enter the SDK: the persistent core object "[Vexo] GameCore", the
// singleton root and the always-present services before the first scene; after it, the first SDK
// singletons, the core state LoadedWaitSystems and the splash scene.
#include <cstdint>

#include "engine/core/event.hpp"
#include "engine/core/world.hpp"
#include "engine/scene/scene_manager.hpp"
#include "engine/task/task.hpp"

namespace vexo {

class VexoGameCore : public engine::Component {
 public:
  enum class CoreState : int32_t { Unknown = 0, Starting = 1, LoadedWaitSystems = 2, LoadedAllSystems = 3 };

  // Start-up hooks, one per engine stage, in the order the engine runs them.
  static void SubsystemRegistration();
  static void AfterAssembliesLoaded();
  static void BeforeSplashScreen();
  static void BeforeSceneLoad();
  static void AfterSceneLoad();

  static CoreState State() { return _sState; }
  // LoadedWaitSystems -> LoadedAllSystems; in any other state nothing changes.
  static void SetLoadedAllSystems();
  // Completes when the state is LoadedAllSystems: checked at once, then every frame.
  static engine::Task<void> WaitLoadAll();
  // The core component; writes "VexoGameCore Instance null" to the error log when there is none.
  static VexoGameCore* Instance();

  // The engine's debug-build flag, copied in the registration stage.
  static inline bool isDebugBuild = true;

  static constexpr const char* kObjectName = "[Vexo] GameCore";

 protected:
  void OnCreate() override;

 private:
  static void SetState(CoreState state) { _sState = state; }  // its info line is not written
  static void InitInstance();
  static void CoreLoaded(engine::Scene scene, engine::LoadSceneMode mode);
  static void InitSystems();

  static inline engine::Ref<VexoGameCore> _sInstance;
  static inline CoreState _sState = CoreState::Unknown;
  static inline engine::SubscriptionId _coreLoadedSubscription = 0;
  static const bool kForgottenWithTheRun;
};

}  // namespace vexo
