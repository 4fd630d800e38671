// vexo-farm: runs the build headless (fixed dt) or in real time until quit.
#include <cstdio>
#include <string_view>
#include <vector>

#include "app/build_manifest.hpp"
#include "app/command_line.hpp"
#include "engine/app/application.hpp"
#include "engine/app/random.hpp"
#include "engine/input/input_script.hpp"
#include "engine/log/log.hpp"
#include "engine/render/screen.hpp"
#include "platform/events/event_log.hpp"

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
  if (!options.events.empty()) {
    std::string error;
    if (!platform::EventLog::Open(options.events, error)) {
      std::fprintf(stderr, "vexo-farm: %s\n", error.c_str());
      return 2;
    }
  }
  engine::Application::Configure(options.application);
  engine::Random::InitState(options.seed);
  engine::Screen::SetResolution(options.screenWidth, options.screenHeight);

  engine::AppRunner runner(app::MakeBuildManifest());
  if (input) runner.inputScript = std::move(*input);
  runner.Start();
  if (options.headless || options.frames || options.seconds) {
    if (options.frames) runner.RunFrames(*options.frames, options.dt);
    else runner.RunSeconds(options.seconds.value_or(10.0), options.dt);
  } else {
    runner.RunRealTime(60.0f);
  }
  if (options.hierarchy) std::fputs(runner.GetWorld().DescribeHierarchy().c_str(), stdout);
  runner.Quit();
  platform::EventLog::Close();
  return 0;
}
