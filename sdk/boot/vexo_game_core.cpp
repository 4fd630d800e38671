/*
 * Carries the SDK through the engine's start-up stages using static state. Registration sets
 * Starting, and BeforeSceneLoad builds the core object and subscribes to the scene-loaded event.
 * The first scene loaded after that creates the remaining singletons, moves the state to
 * LoadedWaitSystems and requests the splash scene. The final state comes from a caller of
 * SetLoadedAllSystems, and tasks can wait for it with WaitLoadAll.
 */
#include "sdk/boot/vexo_game_core.hpp"

#include "engine/app/application.hpp"
#include "engine/core/run_state.hpp"
#include "engine/log/log.hpp"
#include "sdk/analytics/vexo_analytics_application.hpp"
#include "sdk/boot/vexo_game_settings.hpp"
#include "sdk/boot/vexo_game_settings_so.hpp"
#include "sdk/boot/vexo_scene_manager.hpp"
#include "sdk/foundation/vexo_coroutines.hpp"
#include "sdk/foundation/vexo_engine_update_loop.hpp"
#include "sdk/foundation/vexo_main_thread_dispatcher.hpp"
#include "sdk/foundation/vexo_root_for_singletons.hpp"

namespace vexo {

// The core's instance and state belong to one run: a reset of the run state (a test's end) puts them
// back to a fresh launch's.
const bool VexoGameCore::kForgottenWithTheRun = engine::OnResetRunState([] {
  isDebugBuild = true;
  _sInstance = nullptr;
  _sState = CoreState::Unknown;
  _coreLoadedSubscription = 0;
});

void VexoGameCore::SubsystemRegistration() {
  isDebugBuild = engine::Application::IsDebugBuild();
  _sState = CoreState::Starting;
  VexoSceneManager::Init();
}

void VexoGameCore::AfterAssembliesLoaded() {}
void VexoGameCore::BeforeSplashScreen() {}

void VexoGameCore::BeforeSceneLoad() {
  InitInstance();
  _coreLoadedSubscription = engine::SceneManager::Get().sceneLoaded.Subscribe(&VexoGameCore::CoreLoaded);
}

void VexoGameCore::AfterSceneLoad() {}

void VexoGameCore::InitInstance() {
  auto& go = engine::GameObject::Create(kObjectName);
  _sInstance = &go.AddComponent<VexoGameCore>();
  // The root comes first because the dispatcher is moved under it just below.
  VexoRootForSingletons::Initialize();
  QoMainThreadDispatcher::Initialize();
  if (auto* dispatcher = VexoSingleton<VexoMainThreadDispatcherPlayMode>::Instance())
    dispatcher->GetTransform().SetParent(VexoRootForSingletons::Instance(), true);
  VexoSingleton<VexoEngineUpdateLoop>::InstantiateSingleton(true);
  engine::DontDestroyOnLoad(go);
}

void VexoGameCore::OnCreate() { GetGameObject().SetHideFlags(engine::HideFlags::DontSave); }

void VexoGameCore::CoreLoaded(engine::Scene /*scene*/, engine::LoadSceneMode /*mode*/) {
  // Unsubscribing makes this a one-time step; a later scene load would otherwise repeat
  // InitSystems and the splash request.
  engine::SceneManager::Get().sceneLoaded.Unsubscribe(_coreLoadedSubscription);
  InitSystems();
  VexoSceneManager::LoadAdditively(
      VexoGameSettingsSo::SplashScreenSceneName,
      [](engine::Scene splash) { engine::SceneManager::Get().SetActiveScene(splash); }, false);
}

void VexoGameCore::InitSystems() {
  VexoSingleton<VexoCoroutines>::InstantiateSingleton(true);
  VexoSingleton<VexoCoroutineQueue>::InstantiateSingleton(true);
  VexoSingleton<VexoGameSettings>::InstantiateSingleton(true);
  VexoSingleton<VexoAnalyticsApplication>::InstantiateSingleton(true);
  // Set last, so code that sees this state knows the creation steps above have run.
  SetState(CoreState::LoadedWaitSystems);
}

void VexoGameCore::SetLoadedAllSystems() {
  // A call made while the state is still Starting is dropped, not remembered, so it has to come
  // after InitSystems.
  if (_sState == CoreState::LoadedWaitSystems) SetState(CoreState::LoadedAllSystems);
}

engine::Task<void> VexoGameCore::WaitLoadAll() {
  while (_sState != CoreState::LoadedAllSystems) co_await engine::NextFrame();
}

VexoGameCore* VexoGameCore::Instance() {
  // The error is only logged; the caller still gets nullptr and has to test for it.
  if (!_sInstance.IsAlive()) engine::Log::Error("VexoGameCore Instance null");
  return _sInstance.TryGet();
}

}  // namespace vexo
