#pragma once
// The command line of vexo-farm: one CLI11 parser for the run's flags and the application's facts
// (engine/app/application_flags.hpp); every flag takes "--flag value" and "--flag=value".
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "engine/app/application.hpp"

namespace app {

struct RunOptions {
  bool headless = false;
  std::optional<int> frames;       // --frames N
  std::optional<double> seconds;   // --seconds S (simulated, at the fixed dt)
  float dt = 1.0f / 60.0f;         // --dt S, fixed step of a headless run
  uint32_t seed = 0;               // --seed N
  bool hierarchy = false;          // --hierarchy: print the scene trees when the run ends
  bool noDraw = false;             // --no-draw: a headless run that draws nothing (quick test and benchmark runs)
  bool autoplay = false;           // --autoplay: the built-in player plays (app/autoplay.hpp)
  std::optional<int> quitAfterLevel;  // --quit-after-level N: end cleanly once level N is completed
  std::filesystem::path events;    // --events FILE: the run's event log (JSON lines); empty = none
  std::filesystem::path input;     // --input FILE: scripted pointer and key events; empty = none
  std::filesystem::path platformScenario;  // --platform-scenario FILE: the stand-ins' answers; empty = none
  std::filesystem::path remoteConfig;      // --remote-config FILE: remote values in place of assets/'; empty = none
  std::filesystem::path screenshot;     // --screenshot FILE: the last frame as PNG when the run ends
  int screenshotEvery = 0;              // --screenshot-every N DIR: every N-th frame as DIR/frame_NNNNNN.png
  std::filesystem::path screenshotDir;
  std::filesystem::path audioOut;  // --audio-out FILE.wav: the whole mix of the run; empty = none
  std::string scene;               // --scene NAME: a sample scene opened in place of the level; empty = the game
  int screenWidth = 1080;          // --screen WxH: the screen in pixels (portrait phone by default)
  int screenHeight = 1920;
  bool help = false;
  engine::ApplicationSettings application;
};

struct ParseResult {
  RunOptions options;
  std::string error;  // empty on success; names the flag
};

ParseResult ParseCommandLine(std::span<const std::string_view> args);
std::string HelpText();

}  // namespace app
