#include "engine/loop/app_runner.hpp"

#include <chrono>
#include <cmath>
#include <cstdint>
#include <thread>

#include "engine/app/application.hpp"
#include "engine/core/run_state.hpp"
#include "engine/input/input.hpp"
#include "engine/log/log.hpp"

namespace engine {

AppRunner::AppRunner(BuildManifest manifest) : _manifest(std::move(manifest)), _world(std::make_unique<World>()) {
  _world->SetDeterministic(true);  // fixed-dt runs; RunRealTime turns it off
  Application::ResetQuit();
  quitPoll = [] { return Application::QuitRequested(); };
  Input::Reset();
  _inputHook = _world->AddPhaseHook(FramePhase::Input, [this] {
    inputScript.NewFrame(Time::FrameCount());
    Input::NewFrame();
  });
}

AppRunner::~AppRunner() {
  if (_started && !_world->HasQuit()) Quit();
  _world.reset();
  // The launch's class-level state (singletons and their closing flags, hook lists) goes with it, so
  // a later launch in the same process starts as a fresh process would.
  ResetRunState();
}

void AppRunner::RunStage(StartupStage stage) {
  for (auto& hook : _manifest.hooks)
    if (hook.stage == stage && hook.run) Guarded(hook.run);
}

void AppRunner::Start() {
  if (_started) return;
  _started = true;
  if (_manifest.registerAssets) Guarded(_manifest.registerAssets);
  auto& scenes = _world->GetService<SceneManager>();
  scenes.SetBuildList(_manifest.scenes);
  RunStage(StartupStage::SubsystemRegistration);
  RunStage(StartupStage::AfterAssembliesLoaded);
  RunStage(StartupStage::BeforeSplashScreen);
  RunStage(StartupStage::BeforeSceneLoad);
  if (!_manifest.scenes.empty()) scenes.LoadSceneNow(0, LoadSceneMode::Single);
  else Log::Error("The build lists no scene: nothing to load.");
  RunStage(StartupStage::AfterSceneLoad);
}

bool AppRunner::Step(float dt) {
  if (!_started) Start();
  if (_world->HasQuit()) return false;
  _world->Step(dt);
  if (quitPoll && quitPoll()) _quitRequested = true;
  if (_quitRequested) {
    Quit();
    return false;
  }
  return true;
}

std::int64_t AppRunner::RunFrames(std::int64_t frames, float dt) {
  std::int64_t run = 0;
  while (run < frames) {
    ++run;
    if (!Step(dt)) break;
  }
  return run;
}

std::int64_t AppRunner::RunSeconds(double seconds, float dt) {
  if (dt <= 0 || !(seconds > 0)) return 0;
  // Whole frames that fit, counted in integers so a float sum never adds or drops a frame. A float dt
  // is not exact (1/60 is 0.016666668): a thousandth of a frame's tolerance keeps 30 s at 1800 frames.
  // A count past what 64 bits hold (no run lasts that long) is held at the largest.
  const double whole = std::floor(seconds / static_cast<double>(dt) + 1e-3);
  constexpr double kMost = 9.2e18;  // below 2^63, exactly representable as a double's range allows
  return RunFrames(whole >= kMost ? static_cast<std::int64_t>(kMost) : static_cast<std::int64_t>(whole), dt);
}

void AppRunner::RunRealTime(float targetFps, double maxSeconds) {
  using Clock = std::chrono::steady_clock;
  const auto frame = std::chrono::duration<double>(1.0 / static_cast<double>(targetFps > 0 ? targetFps : 60.0f));
  const auto start = Clock::now();
  auto last = start;
  _world->SetDeterministic(false);
  while (true) {
    auto now = Clock::now();
    float dt = std::chrono::duration<float>(now - last).count();
    last = now;
    if (!Step(dt)) break;
    if (maxSeconds > 0 && std::chrono::duration<double>(Clock::now() - start).count() >= maxSeconds) {
      Quit();
      break;
    }
    std::this_thread::sleep_until(now + std::chrono::duration_cast<Clock::duration>(frame));
  }
}

void AppRunner::Quit() {
  if (_world->HasQuit()) return;
  _world->Quit();
}

}  // namespace engine
