/*
 * Drives the start-up as a chain of states. Frame updates poll until the core waits for its
 * systems and the settings exist, then the chain starts once; after that a step leads to the next
 * by calling SetState, directly or after waiting for frames, the packet loader or the game's
 * continuation. SetState stores the state and RunState carries its step to the main thread, where
 * RunStep picks the work. Work that can outlast the loader holds a Ref and tests it after each
 * wait before touching the loader.
 */
#include "sdk/boot/vexo_loader.hpp"

#include <fmt/format.h>

#include <limits>

#include "engine/assets/prefab_asset.hpp"
#include "engine/assets/resources.hpp"
#include "engine/core/time.hpp"
#include "platform/savefile/save_file.hpp"
#include "sdk/analytics/vexo_analytics_application.hpp"
#include "sdk/boot/vexo_game_core.hpp"
#include "sdk/boot/vexo_game_settings.hpp"
#include "sdk/boot/vexo_scene_manager.hpp"
#include "sdk/foundation/vexo_log.hpp"
#include "sdk/foundation/vexo_root_for_singletons.hpp"

namespace vexo {

using State = VexoLoader::VexoLoaderState;

// ---------------------------------------------------------------------------------------------
// [SECTION] hooks and the state machine

const char* VexoLoader::StateName(VexoLoaderState state) {
  switch (state) {
    case State::LoadingSaveLoad: return "LoadingSaveLoad";
    case State::LoadingAnalytics: return "LoadingAnalytics";
    case State::LoadingDebugUi: return "LoadingDebugUi";
    case State::LoadingAdditionalSystems: return "LoadingAdditionalSystems";
    case State::LoadingExternalPackages: return "LoadingExternalPackages";
    case State::LoadedCore: return "LoadedCore";
    case State::LoadedGame: return "LoadedGame";
    default: return "Unknown";
  }
}

int VexoLoader::TimesEntered(VexoLoaderState state) {
  // A negative value becomes a huge size_t, so the one bound check covers both ends: LoadedCore
  // (6) reads slot 6 of 8, while -1 and 8 both give 0.
  const auto index = static_cast<size_t>(state);
  return index < _sTimesEntered.size() ? _sTimesEntered[index] : 0;
}

void VexoLoader::OnCreate() {
  // These statics outlive a loader, so a new one clears what the previous one left.
  _sFurthestState = State::Unknown;
  _sTimesEntered = {};
  // Both clocks are read together because CallbackSteps later compares the time elapsed on each.
  _timeStart = WallClock();
  _timeStartGame = engine::Time::CurrentTime();
}

void VexoLoader::OnFrameUpdate() {
  // Each early return leaves the loader untouched, so the next frame simply tries again until the
  // core state, the settings singleton and its asset are all there.
  if (VexoGameCore::State() != VexoGameCore::CoreState::LoadedWaitSystems) return;
  if (!VexoSingleton<VexoGameSettings>::HasInstance()) return;
  auto settings = VexoSingleton<VexoGameSettings>::Instance()->vexoGameSettingsSo;
  if (!settings) return;
  if (_handedOff || _state.load() != State::Unknown) return;
  // Set before the hop: _state stays Unknown until the worker round trip is over, and without this
  // flag the frames in between would start further chains.
  _handedOff = true;
  if (engine::Camera* camera = coreCamera.TryGet()) camera->SetBackgroundColor(settings->splashScreenColor);
  FirstTransition(engine::Ref<VexoLoader>(this)).Forget();
}

// The first transition hops through a worker, as the start-up always has. The worker touches nothing
// of the loader: the loader may be destroyed (its world ended) before the worker runs, so the state
// is set back on the main thread, and only while the loader lives.
engine::Task<void> VexoLoader::FirstTransition(engine::Ref<VexoLoader> self) {
  co_await engine::SwitchToThreadPool();
  co_await engine::SwitchToMainThread();
  if (VexoLoader* loader = self.TryGet()) loader->SetState(State::LoadingSaveLoad);
}

void VexoLoader::OnDestroyed() {
  // A reset leaves nullopt, not an empty list: Append then drops new entries and RunGuarded
  // returns at once. Only a reset of the run state makes these lists usable again.
  AnalyticsInitializeFuncList.reset();
  SystemsInitializeFuncListFirstPriority.reset();
  SystemsInitializeFuncList.reset();
  UpdateStateLoaderFuncList.reset();
  SystemsInitializeFuncListLastPriority.reset();
}

void VexoLoader::SetState(VexoLoaderState state) {
  // Stored before the step is scheduled, so CurrentState may already report a state whose step has
  // not yet run. On the main thread the step can begin inside this call, so callers make it their
  // last use of the loader.
  _state.store(state);
  RunState(engine::Ref<VexoLoader>(this), state).Forget();
}

// On the main thread at once when already there; from a worker at the next update.
engine::Task<void> VexoLoader::RunState(engine::Ref<VexoLoader> self, VexoLoaderState state) {
  co_await engine::SwitchToMainThread();
  if (VexoLoader* loader = self.TryGet()) loader->RunStep(state);
}

void VexoLoader::RunStep(VexoLoaderState state) {
  // The enumeration's numeric order is the start-up order, which this comparison relies on; a new
  // state has to be numbered by its place in the sequence, and the counter array sized to match.
  if (state > _sFurthestState) _sFurthestState = state;
  if (const auto index = static_cast<size_t>(state); index < _sTimesEntered.size()) ++_sTimesEntered[index];
  switch (state) {
    case State::Unknown: break;
    case State::LoadingSaveLoad:
      SaveSelfTest();
      SetState(State::LoadingAnalytics);
      break;
    case State::LoadingAnalytics: InitAnalytics().BindTo(*this).Forget(); break;
    case State::LoadingDebugUi: InitDebugUi().BindTo(*this).Forget(); break;
    case State::LoadingAdditionalSystems: InitAdditionalSystems().BindTo(*this).Forget(); break;
    case State::LoadingExternalPackages: LoadExternalPackages(); break;
    case State::LoadedCore: LoadedCore(); break;
    case State::LoadedGame: engine::Destroy(GetGameObject(), 0.1f); break;
  }
}

// ---------------------------------------------------------------------------------------------
// [SECTION] the steps

void VexoLoader::SaveSelfTest() {
  // The counter stops at the largest int rather than overflowing (as the level counters do).
  const int stored = platform::SaveFile::Load(kLoadCounterKey, 0);
  const int value = stored == std::numeric_limits<int>::max() ? stored : stored + 1;
  platform::SaveFile::Save(kLoadCounterKey, value);
  const int read = platform::SaveFile::Load(kLoadCounterKey, 0);
  // A mismatch is only logged and the start-up goes on. With 4 stored, 5 is written and must read
  // back as 5; with nothing stored the default 0 makes the first value 1.
  if (read != value) LogError(fmt::format("LoadingSaveLoad save load error:{0}!={1}", value, read));
}

// Runs the entries in order and logs what one throws, so a failing subsystem does not keep the
// later ones from starting. Since the loop walks a copy, an entry appended during the pass is not
// run in it. A list that is gone and empty functions are skipped.
template <class T>
void VexoLoader::RunGuarded(const List<T>& list) {
  if (!list) return;
  auto entries = *list;  // an entry may append to its own list
  for (auto& entry : entries) {
    try {
      if (entry) entry();
    } catch (const std::exception& e) {
      VexoLog::LogException(e);
    } catch (...) {
      VexoLog::LogException(std::current_exception());
    }
  }
}

engine::Task<void> VexoLoader::InitAnalytics() {
  co_await engine::SwitchToMainThread();
  VexoAnalyticsApplication::ProviderList providers;
  if (AnalyticsInitializeFuncList) {
    auto factories = *AnalyticsInitializeFuncList;
    for (auto& factory : factories) {
      // Guarded here rather than through RunGuarded because the factories return a value. One that
      // throws or returns null adds no provider, and the rest still run.
      try {
        if (!factory) continue;
        if (auto provider = factory()) providers.push_back(std::move(provider));
      } catch (const std::exception& e) {
        VexoLog::LogException(e);
      } catch (...) {
        VexoLog::LogException(std::current_exception());
      }
    }
  }
  AnalyticsInitializeFuncList.reset();  // factories run once per launch
  auto settings = VexoSingleton<VexoGameSettings>::Instance()->vexoGameSettingsSo;
  // The factories have run by now even if analytics is switched off; the setting decides only
  // whether their providers are put to use. The entries that follow run in either case.
  if (settings && settings->vexoAnalyticsEnabled) VexoAnalyticsApplication::Initialize(true, providers);
  RunGuarded(AfterAnalyticsInitializeFuncList);
  co_await engine::NextFrame();
  SetState(State::LoadingDebugUi);
}

engine::Task<void> VexoLoader::InitDebugUi() {
  auto* settingsSingleton = VexoSingleton<VexoGameSettings>::Instance();
  // Polls every fifth frame until the splash scene is up. The singleton is fetched again after
  // each wait, so no pointer is carried across frames in which the instance could change.
  while (!settingsSingleton->splashScreenLoaded()) {
    co_await engine::DelayFrame(5);
    settingsSingleton = VexoSingleton<VexoGameSettings>::Instance();
  }
  auto settings = settingsSingleton->vexoGameSettingsSo;
  const bool debug = VexoGameCore::isDebugBuild;
  // The build kind picks which pair of flags counts. With the asset's defaults a debug build wants
  // both consoles and a release build neither, yet nothing is created until a template name is set
  // as well.
  const bool debugConsole = debug ? settings->debugConsoleInDebug : settings->debugConsoleInRelease;
  const bool fpsConsole = debug ? settings->fpsConsoleInDebug : settings->fpsConsoleInRelease;
  auto instantiateUnderRoot = [](const std::string& name) {
    if (name.empty()) return;
    auto prefab = engine::Resources::Load<engine::PrefabAsset>(name);
    if (!prefab) return;
    engine::GameObject& copy = engine::Instantiate(prefab->prefab);
    // The root has to exist before the copy can be placed under it. An empty name or a template
    // that does not load has already returned, and the start-up goes on without that console.
    VexoRootForSingletons::Initialize();
    copy.GetTransform().SetParent(VexoRootForSingletons::Instance(), true);
  };
  if (fpsConsole) instantiateUnderRoot(settings->fpsConsolePrefab);
  if (debugConsole) instantiateUnderRoot(settings->debugConsolePrefab);
  SetState(State::LoadingAdditionalSystems);
}

engine::Task<void> VexoLoader::InitAdditionalSystems() {
  // The frame wait after each of the three priority lists gives what it created a frame to settle
  // before the next list runs, so an entry can build on those of an earlier list.
  RunGuarded(SystemsInitializeFuncListFirstPriority);
  co_await engine::NextFrame();
  RunGuarded(SystemsInitializeFuncList);
  co_await engine::NextFrame();
  RunGuarded(SystemsInitializeFuncListLastPriority);
  co_await engine::NextFrame();
  RunGuarded(SystemsInitializeFuncListInGameSystems);  // all in this same frame
  SetState(State::LoadingExternalPackages);
}

void VexoLoader::LoadExternalPackages() {
  // Without a packet loader the state still passes through AllPacketLoaded, which skips the
  // listener removal, so both routes reach LoadedCore the same way.
  if (!packetLoader) {
    UpdateStateLoader("Загрузка...");
    AllPacketLoaded().BindTo(*this).Forget();
    return;
  }
  // The listeners hold a Ref, not `this`, because the packet loader is shared and may outlive this
  // component.
  engine::Ref<VexoLoader> self(this);
  _packetsLoadedListener = packetLoader->allPacketLoaded.AddListener([self] {
    if (VexoLoader* loader = self.TryGet()) loader->AllPacketLoaded().BindTo(*loader).Forget();
  });
  _packetsStatusListener = packetLoader->handleGlobalProgressState.AddListener([self](std::string text) {
    if (VexoLoader* loader = self.TryGet()) loader->UpdateStateLoader(text);
  });
  // Called only after both listeners are in place: LoadPacket sends its first status text before
  // it returns, and that text would otherwise be lost.
  packetLoader->LoadPacket();
}

engine::Task<void> VexoLoader::AllPacketLoaded() {
  // Detaching keeps a later run of the same packet loader from entering LoadedCore again. The
  // event calls a copy of its listeners, so removing one during its own call does not disturb that
  // loop.
  if (packetLoader) {
    packetLoader->allPacketLoaded.RemoveListener(_packetsLoadedListener);
    packetLoader->handleGlobalProgressState.RemoveListener(_packetsStatusListener);
  }
  co_await engine::Delay(std::chrono::milliseconds(1));
  SetState(State::LoadedCore);
}

void VexoLoader::LoadedCore() {
  // The order matters: the windows are made first, then the core state is raised, and only then
  // does the game start, so its start can rely on both.
  if (InitWindowsHook) InitWindowsHook();
  VexoGameCore::SetLoadedAllSystems();
  if (GameStartActionAfterLoadCores) {
    engine::Ref<VexoLoader> self(this);
    GameStartActionAfterLoadCores([self] {
      if (VexoLoader* loader = self.TryGet()) loader->Callback();
    });
  } else {
    Callback();
  }
}

void VexoLoader::Callback() {
  if (_callbackDone) return;  // the game may call its continuation more than once
  _callbackDone = true;
  // The context carries copies of the camera reference and start times, as the loader is destroyed
  // 0.1 s after LoadedGame while the splash wait may still be running.
  CallbackSteps({engine::Ref<VexoLoader>(this), coreCamera, _timeStartGame, _timeStart}).Forget();
}

// Does not need the loader after the state is set: the loader's own destruction does not stop it.
engine::Task<void> VexoLoader::CallbackSteps(CallbackContext context) {
  if (engine::Camera* camera = context.camera.TryGet()) engine::Destroy(camera->GetGameObject());
  co_await engine::NextFrame();
  if (VexoLoader* loader = context.loader.TryGet()) loader->SetState(State::LoadedGame);
  // Elapsed since the loader was made: wall-clock time, but never more than the game time that has
  // passed, so the splash stays up at least 2.5 s of game time too (stepping at a fixed dt, game
  // time alone, so a run repeats exactly).
  const double gameElapsed = engine::Time::CurrentTime() - context.startGameTime;
  double elapsed = gameElapsed;
  if (!engine::World::Current().IsDeterministic()) {
    const double wall = std::chrono::duration<double>(WallClock() - context.startWallTime).count();
    elapsed = std::min(wall, gameElapsed);
  }
  // With 1.8 s of wall time and 1.5 s of game time, elapsed is 1.5 and 1.0 s remains; with 3 s on
  // both the result is -0.5 and the unload follows at once. A remainder of a millisecond or less
  // is not waited for.
  const double remaining = kMinimumSplashSeconds - elapsed;
  if (remaining > 0.001) co_await engine::DelaySeconds(remaining);
  VexoSceneManager::Unload(VexoGameSettingsSo::SplashScreenSceneName, {});
}

void VexoLoader::UpdateStateLoader(const std::string& text) {
  if (!UpdateStateLoaderFuncList) return;
  // Copied because a listener may append to the list, or cause it to be reset, while the text is
  // going round.
  auto listeners = *UpdateStateLoaderFuncList;
  for (auto& listener : listeners)
    if (listener) listener(text);
}

void VexoLoader::LogError(const std::string& message) { VexoLog::LogError(kErrorTag, message); }

}  // namespace vexo
