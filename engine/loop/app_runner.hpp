#pragma once
// A launch: the five start-up stages of the build manifest, the first scene, then frames, stepped
// deterministically (fixed dt) or in real time, until quit.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/world.hpp"
#include "engine/input/input_script.hpp"
#include "engine/scene/scene_manager.hpp"

namespace engine {

// Run once per launch, in this order; the first scene of the build loads between the last two.
enum class StartupStage {
  SubsystemRegistration,  // the earliest: only registration, nothing else starts
  AfterAssembliesLoaded,
  BeforeSplashScreen,
  BeforeSceneLoad,
  AfterSceneLoad,
};

struct StartupHook {
  StartupStage stage;
  std::string name;  // for the log, e.g. "VexoGameCore.BeforeSceneLoad"
  std::function<void()> run;
};

// What a build consists of: its scenes (the first is loaded at launch), its start-up hooks, and the
// code that registers its in-code assets and templates.
struct BuildManifest {
  std::vector<SceneEntry> scenes;
  std::vector<StartupHook> hooks;
  std::function<void()> registerAssets;
};

class AppRunner {
 public:
  // Makes the world current. Frame-phase modules (input, ...) attach through `World` hooks.
  explicit AppRunner(BuildManifest manifest);
  ~AppRunner();
  AppRunner(const AppRunner&) = delete;
  AppRunner& operator=(const AppRunner&) = delete;

  World& GetWorld() { return *_world; }

  // Runs the start-up stages and loads the first scene. Each hook is guarded.
  void Start();
  bool Started() const { return _started; }

  // One frame of `dt` seconds; false once quit has been requested (and carried out).
  bool Step(float dt);
  // Fixed-dt runs; stop early on quit. Return the frames run.
  std::int64_t RunFrames(std::int64_t frames, float dt);
  std::int64_t RunSeconds(double seconds, float dt);  // any finite length: frames are counted in 64 bits
  // Real-time loop at a target frame rate until quit (or `maxSeconds` of wall-clock time, <= 0: none).
  void RunRealTime(float targetFps = 60.0f, double maxSeconds = 0);

  // Asks the loop to quit after the current frame.
  void RequestQuit() { _quitRequested = true; }
  void Pause(bool paused) { _world->AppPause(paused); }
  // OnAppQuit to every component, then everything is destroyed.
  void Quit();

  // Read after each frame; true ends the run. Default: Application::QuitRequested().
  std::function<bool()> quitPoll;
  // Input events applied at their frame, before the devices take the frame's state.
  InputScript inputScript;

 private:
  void RunStage(StartupStage stage);

  BuildManifest _manifest;
  std::unique_ptr<World> _world;
  bool _started = false;
  bool _quitRequested = false;
  World::HookId _inputHook = 0;
};

}  // namespace engine
