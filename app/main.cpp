// vexo-farm: runs the build headless (fixed dt) or in real time until quit.
#include <cstdio>
#include <exception>
#include <filesystem>
#include <string_view>
#include <utility>
#include <vector>

#include "app/audio_outputs.hpp"
#include "app/autoplay.hpp"
#include "app/build_manifest.hpp"
#include "app/display.hpp"
#include "app/output_paths.hpp"
#include "game/flow/game_loader.hpp"
#include "app/command_line.hpp"
#include "engine/app/application.hpp"
#include "engine/app/data_folder_lock.hpp"
#include "engine/app/random.hpp"
#include "engine/audio/audio_mixer.hpp"
#include "engine/assets/asset.hpp"
#include "engine/input/input_script.hpp"
#include "engine/log/log.hpp"
#include "engine/render/screen.hpp"
#include "platform/events/event_log.hpp"
#include "platform/recording/link_recording.hpp"
#include "platform/scenario/platform_scenario.hpp"
#include "sdk/boot/vexo_loader.hpp"

int main(int argc, char** argv) {
  std::vector<std::string_view> args(argv + 1, argv + argc);
  auto parsed = app::ParseCommandLine(args);
  if (!parsed.error.empty()) {
    std::fprintf(stderr, "vexo-farm: %s\nRun vexo-farm --help for the options.\n", parsed.error.c_str());
    return 2;
  }
  const auto& options = parsed.options;
  if (options.help) {
    std::fputs(app::HelpText().c_str(), stdout);
    return 0;
  }
  // Everything that can be refused is checked before the run starts.
  std::optional<engine::InputScript> input;
  if (!options.input.empty()) {
    std::string error;
    input = engine::InputScript::ReadFile(options.input, options.screenWidth, options.screenHeight, error);
    if (!input) {
      std::fprintf(stderr, "vexo-farm: %s\n", error.c_str());
      return 2;
    }
  }
  try {
    if (!options.platformScenario.empty()) platform::LoadPlatformScenario(options.platformScenario);
    if (!options.remoteConfig.empty()) platform::LoadRemoteConfigFile(options.remoteConfig);
  } catch (const engine::AssetFormatError& e) {
    std::fprintf(stderr, "vexo-farm: %s\n", e.what());
    return 2;
  }
  engine::Application::Configure(options.application);
  // Without the build's data nothing can start; say which folder, not what failed to load from it.
  if (std::error_code ec; !std::filesystem::is_directory(engine::Application::DataPath(), ec)) {
    std::fprintf(stderr, "vexo-farm: --assets '%s': not a folder (the build's data folder)\n",
                 engine::Application::DataPath().c_str());
    return 2;
  }
  for (const auto& [flag, file] : {std::pair{"--events", options.events}, std::pair{"--audio-out", options.audioOut},
                                   std::pair{"--screenshot", options.screenshot}}) {
    const std::string refused = app::RefuseDataFolderOutput(flag, file, engine::Application::PersistentDataPath());
    if (!refused.empty()) {
      std::fprintf(stderr, "vexo-farm: %s\n", refused.c_str());
      return 2;
    }
  }
  const std::string shared = app::RefuseSharedOutput(
      {{"--events", options.events}, {"--audio-out", options.audioOut}, {"--screenshot", options.screenshot}},
      {{"--input", options.input}, {"--platform-scenario", options.platformScenario},
       {"--remote-config", options.remoteConfig}});
  if (!shared.empty()) {
    std::fprintf(stderr, "vexo-farm: %s\n", shared.c_str());
    return 2;
  }
  if (options.screenshotEvery > 0) {
    const std::string refused = app::PrepareScreenshotFolder(options.screenshotDir);
    if (!refused.empty()) {
      std::fprintf(stderr, "vexo-farm: %s\n", refused.c_str());
      return 2;
    }
  }
  // One running instance per data folder: a second one would overwrite the first one's saves.
  std::string lockError;
  auto dataLock = engine::DataFolderLock::Acquire(engine::Application::PersistentDataPath(), lockError);
  if (!dataLock) {
    std::fprintf(stderr, "vexo-farm: %s\n", lockError.c_str());
    return 3;
  }
  if (!options.events.empty()) {
    std::string error;
    if (!platform::EventLog::Open(options.events, error)) {
      std::fprintf(stderr, "vexo-farm: %s\n", error.c_str());
      return 2;
    }
  }
  platform::RecordLinkOpening();
  engine::Random::InitState(options.seed);
  engine::Screen::SetResolution(options.screenWidth, options.screenHeight);

  app::ScreenshotOptions shots;
  if (!options.screenshot.empty()) shots.file = options.screenshot;
  shots.every = options.screenshotEvery;
  shots.folder = options.screenshotDir;

  engine::AppRunner runner(app::MakeBuildManifest(options.scene));
  if (input) runner.inputScript = std::move(*input);
  app::Autoplay autoplay(options.seed);
  if (options.autoplay) autoplay.Attach(runner.GetWorld());
  // --quit-after-level N: level N is completed when the saved level moves from N to N + 1 (the
  // level-complete button saves it before the next level loads).
  int lastLevel = 0;
  auto defaultQuit = runner.quitPoll;
  runner.quitPoll = [&] {
    if (defaultQuit ? defaultQuit() : engine::Application::QuitRequested()) return true;
    if (!options.quitAfterLevel || !game::GameLoader::HasInstance()) return false;
    int level = game::GameLoader::Instance()->CurrentUserGameLevel();
    bool completed = lastLevel == *options.quitAfterLevel && level == lastLevel + 1;
    lastLevel = level;
    if (completed) std::printf("vexo-farm: level %d completed at %.2f s\n", level - 1, engine::Time::CurrentTime());
    return completed;
  };
  int exitCode = 0;
  const bool headless = options.headless || options.frames || options.seconds;
  try {
    // Before the first frame: a file holds the mix from the run's start.
    app::AttachAudioOutputs(runner.GetWorld(), {.file = options.audioOut, .device = !headless});
  } catch (const std::exception& e) {
    std::fprintf(stderr, "vexo-farm: %s\n", e.what());
    return 2;
  }
  if (headless) {
    // Fixed-dt frames drawn offscreen; no display is needed.
    // --no-draw skips the backend: the render state is still kept, nothing reads it.
    auto renderer = options.noDraw ? nullptr : app::AttachHeadlessRenderer(runner, shots);
    runner.Start();
    if (options.frames) runner.RunFrames(*options.frames, options.dt);
    else runner.RunSeconds(options.seconds.value_or(10.0), options.dt);
    if (renderer) renderer->DrawPendingFrame();  // the last frame, while its world still stands
    if (options.hierarchy) std::fputs(runner.GetWorld().DescribeHierarchy().c_str(), stdout);
    // A start-up that never reached the game (a broken build asset leaves the splash up) fails the run.
    if (!vexo::VexoLoader::GameReached()) {
      std::fprintf(stderr, "vexo-farm: the start-up did not reach the game in this run (the loader got to %s)\n",
                   vexo::VexoLoader::StateName(vexo::VexoLoader::FurthestState()));
      exitCode = 1;
    }
    runner.Quit();
    if (!app::WriteFinalScreenshot(renderer.get(), shots)) exitCode = 1;
    if (!app::EveryScreenshotWritten(shots)) exitCode = 1;
  } else {
    // A window in real time, until it is closed (or the game quits, or SIGINT/SIGTERM).
    exitCode = app::RunWindowed(runner, shots);
    if (exitCode == 0 && options.hierarchy) std::fputs(runner.GetWorld().DescribeHierarchy().c_str(), stdout);
    runner.Quit();
  }
  try {
    auto& mixer = runner.GetWorld().GetService<engine::AudioMixer>();
    mixer.CloseOutputs();  // the WAV file's header
    if (mixer.DroppedOutputs() > 0) {
      std::fprintf(stderr, "vexo-farm: the audio file %s is incomplete: the mix could not be written\n",
                   options.audioOut.c_str());
      exitCode = 1;
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "vexo-farm: %s\n", e.what());
    exitCode = 1;
  }
  if (!platform::EventLog::Close()) {
    std::fprintf(stderr, "vexo-farm: the event log %s is incomplete: a line could not be written\n",
                 options.events.c_str());
    exitCode = 1;
  }
  return exitCode;
}
