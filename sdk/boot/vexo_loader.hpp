#pragma once
// The loader: brings the SDK up after the first scene has loaded. Other subsystems register entries
// in its static lists in the registration stage; the loader runs them at fixed points of its state
// sequence, each entry guarded, shows status texts on the splash screen, raises the core state to
// LoadedAllSystems, hands over to the game, and removes the splash scene no earlier than 2.5 seconds
// after it was created.
//
// Threads: the first transition is handed to a worker once; the worker only stores the state and
// starts the state's step, whose first act is to go back to the main thread. The state is atomic, so
// the hand-off never races with the main thread's reads of it.
#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/run_state.hpp"
#include "engine/core/world.hpp"
#include "engine/render/camera.hpp"
#include "engine/task/task.hpp"
#include "sdk/analytics/i_analytics_provider.hpp"
#include "sdk/boot/vexo_packet.hpp"

namespace vexo {

class VexoLoader : public engine::Component {
 public:
  enum class VexoLoaderState : int32_t {
    Unknown = 0,
    LoadingSaveLoad = 1,
    LoadingAnalytics = 2,
    LoadingDebugUi = 3,
    LoadingAdditionalSystems = 4,
    LoadingExternalPackages = 5,
    LoadedCore = 6,
    LoadedGame = 7,
  };

  using Action = std::function<void()>;
  using ProviderFactory = std::function<std::shared_ptr<IAnalyticsProvider>()>;
  using StatusListener = std::function<void(const std::string&)>;
  template <class T>
  using List = std::optional<std::vector<T>>;  // nullopt: the list is gone ("none")

  // Registration lists, filled by appending in the registration stage; entries run in that order.
  static inline List<ProviderFactory> AnalyticsInitializeFuncList = std::vector<ProviderFactory>{};
  static inline List<Action> AfterAnalyticsInitializeFuncList = std::vector<Action>{};
  static inline List<Action> SystemsInitializeFuncListFirstPriority = std::vector<Action>{};
  static inline List<Action> SystemsInitializeFuncList = std::vector<Action>{};
  static inline List<Action> SystemsInitializeFuncListLastPriority = std::vector<Action>{};
  static inline List<Action> SystemsInitializeFuncListInGameSystems = std::vector<Action>{};
  static inline List<StatusListener> UpdateStateLoaderFuncList = std::vector<StatusListener>{};
  // The game's start, handed the continuation it calls once its first level is up.
  static inline std::function<void(Action)> GameStartActionAfterLoadCores;
  // Creates the UI windows in LoadedCore (`InitWindows` of the UI manager). The UI layer sits above
  // this one, so it sets the hook in its registration; none: no windows to make.
  static inline Action InitWindowsHook;
  // The wall clock the splash's minimum time is measured with in a real-time world.
  using WallClockFn = std::function<std::chrono::steady_clock::time_point()>;
  static inline WallClockFn WallClock = [] { return std::chrono::steady_clock::now(); };

  // Appends to a list that is still there (a list that is gone takes nothing).
  template <class T>
  static void Append(List<T>& list, T entry) {
    if (list) list->push_back(std::move(entry));
  }

  std::shared_ptr<VexoPacketLoader> packetLoader;  // may be empty
  engine::Ref<engine::Camera> coreCamera;

  VexoLoaderState CurrentState() const { return _state.load(); }
  // The furthest state the latest loader has run, kept after the loader is gone (it goes 0.1 s after
  // LoadedGame): a run that ends before LoadedGame never reached the game. Main thread.
  static VexoLoaderState FurthestState() { return _sFurthestState; }
  static bool GameReached() { return _sFurthestState == VexoLoaderState::LoadedGame; }
  // How many times the latest loader has run the step of `state`: states only move forward, so each
  // is entered at most once (inspection). Main thread.
  static int TimesEntered(VexoLoaderState state);
  static const char* StateName(VexoLoaderState state);  // "LoadedCore"; "Unknown" for any other value
  bool HasStarted() const { return _handedOff; }

  static constexpr const char* kErrorTag = "[Vexo] loading error: ";
  static constexpr const char* kLoadCounterKey = "Vexo_load_i";
  static constexpr double kMinimumSplashSeconds = 2.5;

 protected:
  void OnCreate() override;
  void OnFrameUpdate() override;
  void OnDestroyed() override;

 private:
  // Any thread: stores the state and starts its step (on the main thread).
  void SetState(VexoLoaderState state);
  static engine::Task<void> FirstTransition(engine::Ref<VexoLoader> self);
  static engine::Task<void> RunState(engine::Ref<VexoLoader> self, VexoLoaderState state);
  void RunStep(VexoLoaderState state);

  void SaveSelfTest();
  engine::Task<void> InitAnalytics();
  engine::Task<void> InitDebugUi();
  engine::Task<void> InitAdditionalSystems();
  void LoadExternalPackages();
  engine::Task<void> AllPacketLoaded();
  void LoadedCore();
  void Callback();
  struct CallbackContext {
    engine::Ref<VexoLoader> loader;
    engine::Ref<engine::Camera> camera;
    double startGameTime;
    std::chrono::steady_clock::time_point startWallTime;
  };
  static engine::Task<void> CallbackSteps(CallbackContext context);

  void UpdateStateLoader(const std::string& text);
  static void LogError(const std::string& message);
  template <class T>
  static void RunGuarded(const List<T>& list);

  std::atomic<VexoLoaderState> _state{VexoLoaderState::Unknown};
  bool _handedOff = false;     // main thread: the first transition has been handed to a worker
  bool _callbackDone = false;  // main thread: the continuation runs at most once
  double _timeStartGame = 0;
  std::chrono::steady_clock::time_point _timeStart;
  uint64_t _packetsLoadedListener = 0;
  uint64_t _packetsStatusListener = 0;
  static inline VexoLoaderState _sFurthestState = VexoLoaderState::Unknown;
  static inline std::array<int, 8> _sTimesEntered{};  // by state value

  // The lists and hooks are filled in each run's registration stage: a reset of the run state empties
  // them, so no entry of an earlier run (and nothing it captured) is run again. Defined here, with the
  // lists, so that every program that uses them registers it.
  static inline const bool kListsForgottenWithTheRun = engine::OnResetRunState([] {
    AnalyticsInitializeFuncList = std::vector<ProviderFactory>{};
    AfterAnalyticsInitializeFuncList = std::vector<Action>{};
    SystemsInitializeFuncListFirstPriority = std::vector<Action>{};
    SystemsInitializeFuncList = std::vector<Action>{};
    SystemsInitializeFuncListLastPriority = std::vector<Action>{};
    SystemsInitializeFuncListInGameSystems = std::vector<Action>{};
    UpdateStateLoaderFuncList = std::vector<StatusListener>{};
    GameStartActionAfterLoadCores = nullptr;
    InitWindowsHook = nullptr;
    WallClock = [] { return std::chrono::steady_clock::now(); };
    _sFurthestState = VexoLoaderState::Unknown;
    _sTimesEntered = {};
  });
};

}  // namespace vexo
