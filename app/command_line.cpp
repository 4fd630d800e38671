#include "app/command_line.hpp"

#include <CLI/CLI.hpp>

#include <charconv>
#include <cmath>
#include <vector>

#include "engine/app/application_flags.hpp"

namespace app {
namespace {

template <class T>
bool ParseWhole(std::string_view s, T& out) {
  auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  return !s.empty() && ec == std::errc() && ptr == s.data() + s.size();
}

bool ParseReal(const std::string& s, double& out) {
  auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  return !s.empty() && ec == std::errc() && ptr == s.data() + s.size() && std::isfinite(out);
}

// "1080x1920" -> width and height, each 1..16384.
bool ParseScreen(const std::string& text, int& width, int& height) {
  size_t x = text.find('x');
  if (x == std::string::npos) return false;
  auto whole = [](std::string_view s, int& out) {
    auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return !s.empty() && ec == std::errc() && ptr == s.data() + s.size() && out >= 1 && out <= 16384;
  };
  std::string_view all(text);
  return whole(all.substr(0, x), width) && whole(all.substr(x + 1), height);
}

// The one parser. `options` receives the values as they are parsed.
void Describe(CLI::App& cli, RunOptions& options) {
  cli.set_help_flag("--help,-h", "this text");
  cli.add_flag("--headless", options.headless, "run without a window, at a fixed dt, as fast as possible");
  cli.add_option_function<std::string>(
         "--frames",
         [&options](const std::string& value) {
           int n = 0;
           if (!ParseWhole(value, n) || n < 0)
             throw CLI::ValidationError("--frames", "--frames needs a whole number >= 0, not '" + value + "'");
           options.frames = n;
         },
         "run N frames, then quit")
      ->type_name("N");
  cli.add_option_function<std::string>(
         "--seconds",
         [&options](const std::string& value) {
           double s = 0;
           if (!ParseReal(value, s) || s < 0)
             throw CLI::ValidationError("--seconds", "--seconds needs a number >= 0, not '" + value + "'");
           options.seconds = s;
         },
         "run S seconds of simulated time, then quit")
      ->type_name("S");
  cli.add_option_function<std::string>(
         "--dt",
         [&options](const std::string& value) {
           double d = 0;
           if (!ParseReal(value, d) || d <= 0 || d > 1)
             throw CLI::ValidationError("--dt", "--dt needs a number in (0, 1], not '" + value + "'");
           options.dt = static_cast<float>(d);
         },
         "fixed frame time of a headless run (default 1/60)")
      ->type_name("S");
  cli.add_option_function<std::string>(
         "--seed",
         [&options](const std::string& value) {
           if (!ParseWhole(value, options.seed))
             throw CLI::ValidationError("--seed", "--seed needs a whole number >= 0, not '" + value + "'");
         },
         "seed of the random generator (default 0)")
      ->type_name("N");
  cli.add_flag("--hierarchy", options.hierarchy, "print every loaded scene with its object tree when the run ends");
  cli.add_flag("--no-draw", options.noDraw, "with --headless: draw nothing (no screenshots), for quick test runs");
  cli.add_flag("--autoplay", options.autoplay, "a built-in player plays the levels through the pointer, as a person would");
  cli.add_option_function<std::string>(
         "--quit-after-level",
         [&options](const std::string& value) {
           int n = 0;
           if (!ParseWhole(value, n) || n < 1)
             throw CLI::ValidationError("--quit-after-level", "--quit-after-level needs a level number >= 1, not '" + value + "'");
           options.quitAfterLevel = n;
         },
         "end the run cleanly once level N has been completed")
      ->type_name("N");
  cli.add_option("--events", options.events,
                 "write every game event and every call to an outside service, one JSON line each")
      ->type_name("FILE");
  cli.add_option("--input", options.input,
                 "play pointer and key events from FILE (lines: FRAME down|move|up X Y [ID], FRAME key NAME)")
      ->type_name("FILE");
  cli.add_option("--audio-out", options.audioOut,
                 "write the whole mix of the run to FILE (WAV, 44.1 kHz stereo 16-bit, in game time)")
      ->type_name("FILE.wav");
  cli.add_option("--platform-scenario", options.platformScenario,
                 "answers of the outside services for this run (JSON; see docs/platform_scenarios.md)")
      ->type_name("FILE");
  cli.add_option("--remote-config", options.remoteConfig,
                 "remote-configuration values for this run in place of the build's (a JSON object)")
      ->type_name("FILE");
  cli.add_option_function<std::string>(
         "--screen",
         [&options](const std::string& value) {
           if (!ParseScreen(value, options.screenWidth, options.screenHeight))
             throw CLI::ValidationError("--screen", "--screen needs WIDTHxHEIGHT in pixels, e.g. 1080x1920");
         },
         "screen size in pixels (default 1080x1920, portrait)")
      ->type_name("WxH");
  cli.add_option("--screenshot", options.screenshot, "write the last drawn frame as a PNG file when the run ends")
      ->type_name("FILE");
  cli.add_option_function<std::vector<std::string>>(
         "--screenshot-every",
         [&options](const std::vector<std::string>& values) {
           int n = 0;
           const auto& text = values.at(0);
           auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), n);
           if (ec != std::errc() || end != text.data() + text.size() || n < 1)
             throw CLI::ValidationError("--screenshot-every",
                                        "--screenshot-every needs a whole number of frames >= 1, not '" + text + "'");
           options.screenshotEvery = n;
           options.screenshotDir = values.at(1);
         },
         "write every N-th drawn frame as DIR/frame_NNNNNN.png")
      ->expected(2)
      ->type_name("N DIR");
  engine::AddApplicationFlags(cli, options.application);
}

}  // namespace

std::string HelpText() {
  RunOptions scratch;
  CLI::App cli("vexo-farm: the Vexo Farm game", "vexo-farm");
  Describe(cli, scratch);
  return cli.help();
}

ParseResult ParseCommandLine(std::span<const std::string_view> args) {
  ParseResult r;
  CLI::App cli("vexo-farm: the Vexo Farm game", "vexo-farm");
  Describe(cli, r.options);
  std::vector<std::string> reversed(args.rbegin(), args.rend());
  try {
    cli.parse(reversed);
  } catch (const CLI::CallForHelp&) {
    r.options.help = true;
  } catch (const CLI::ParseError& e) {
    r.error = e.what();
    if (r.error.empty()) r.error = e.get_name();
  }
  return r;
}

}  // namespace app
