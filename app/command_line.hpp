#pragma once
// The command line of vexo-farm.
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
  bool help = false;
  engine::ApplicationSettings application;
};

struct ParseResult {
  RunOptions options;
  std::string error;  // empty on success
};

ParseResult ParseCommandLine(std::span<const std::string_view> args);
std::string HelpText();

}  // namespace app
