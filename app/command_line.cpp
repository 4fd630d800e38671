/*
 * Turns the argument list into RunOptions, or into one error text that names what was wrong.
 * Describe declares the flags once, and both the parser and the help text are built from it, so
 * the two cannot disagree. Values are checked in callbacks during the parse and stored straight
 * into the caller's options; a refused value throws, and ParseCommandLine turns that into `error`.
 * The callbacks hold references to the options, which must therefore outlive the parse.
 */
#include "app/command_line.hpp"

#include <CLI/CLI.hpp>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <string_view>
#include <type_traits>
#include <vector>

#include "app/sample_scenes.hpp"
#include "engine/app/application_flags.hpp"
#include "engine/json/quoted_token.hpp"

namespace app {
namespace {

// The whole of `s` as a T: a whole number in T's range, or a finite real for double.
template <class T>
bool ParseNumber(std::string_view s, T& out) {
  // from_chars skips no spaces and accepts no leading plus sign, and it ignores the locale, so "
  // 5" and "+5" are refused on every machine.
  auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  // The end pointer must reach the end of the text: "12x" stops at the x and is refused, though
  // `out` already holds 12. Callers may use `out` only after true.
  if (s.empty() || ec != std::errc() || ptr != s.data() + s.size()) return false;
  // from_chars reads "inf" and "nan" as valid doubles; this turns them away.
  if constexpr (std::is_floating_point_v<T>) return std::isfinite(out);
  return true;
}

// The largest screen side: a frame of 4096 x 4096 already takes 64 MB per buffer.
constexpr int kMaxScreenSide = 4096;

// "1080x1920" -> width and height, each 1..kMaxScreenSide.
bool ParseScreen(std::string_view text, int& width, int& height) {
  // For "1080x1920" the x is at 4, which leaves "1080" and "1920". In "1x2x3" the right side is
  // "2x3", which fails as a number, and "1080x" fails on its empty right side.
  size_t x = text.find('x');
  if (x == std::string_view::npos) return false;
  auto side = [](std::string_view s, int& out) { return ParseNumber(s, out) && out >= 1 && out <= kMaxScreenSide; };
  return side(text.substr(0, x), width) && side(text.substr(x + 1), height);
}

// An option whose value must read as a T that `valid` accepts; otherwise the parse stops with
// "NAME needs NEED, not 'VALUE'". `set` receives the value.
template <class T, class Valid, class Set>
CLI::Option* AddNumber(CLI::App& cli, const std::string& name, const std::string& need, Valid valid, Set set,
                       const std::string& help) {
  // The callback runs during the parse, after AddNumber has returned, so [=] copies the name, the
  // texts and both functions into it.
  return cli.add_option_function<std::string>(
      name,
      [=](const std::string& value) {
        T n{};
        // `valid` sees only a number that was read in full, as || stops at a failed read.
        if (!ParseNumber(value, n) || !valid(n))
          throw CLI::ValidationError(name, name + " needs " + need + ", not " + engine::QuotedToken(value));
        set(n);
      },
      help);
}

// The one parser. `options` receives the values as they are parsed.
void Describe(CLI::App& cli, RunOptions& options) {
  cli.set_help_flag("--help,-h", "this text");
  cli.add_flag("--headless", options.headless, "run without a window, at a fixed dt, as fast as possible");
  // The option is kept in a variable because --seconds has to name it in its exclusion below.
  CLI::Option* frames = AddNumber<int>(cli, "--frames", "a whole number >= 0", [](int n) { return n >= 0; },
                                       [&options](int n) { options.frames = n; },
                                       "run N frames, then quit (not with --seconds)")
                            ->type_name("N");
  // A run is as long as one of them says: given both, the run's length would be a guess. The help
  // says so in words (CLI11's "Excludes: ..." would push the description out of line).
  AddNumber<double>(cli, "--seconds", "a number >= 0", [](double v) { return v >= 0; },
                    [&options](double v) { options.seconds = v; },
                    "run S seconds of simulated time, then quit (not with --frames)")
      ->type_name("S")
      ->excludes(frames)
      ->option_text("S");
  // An exclusion in CLI11 works both ways, so --frames would show it in the help too. The fixed
  // option text replaces that part, as it does for --seconds.
  frames->option_text("N");
  // The range is open at 0 and closed at 1: "0" is refused, as simulated time would stand still,
  // and "1" is accepted.
  AddNumber<double>(cli, "--dt", "a number in (0, 1]", [](double v) { return v > 0 && v <= 1; },
                    [&options](double v) { options.dt = static_cast<float>(v); },
                    "fixed frame time of a headless run (default 1/60)")
      ->type_name("S");
  // The check can accept everything because ParseNumber has already applied the type's range: "-1"
  // and "4294967296" both fail as a uint32_t.
  AddNumber<uint32_t>(cli, "--seed", "a whole number >= 0", [](uint32_t) { return true; },
                      [&options](uint32_t n) { options.seed = n; }, "seed of the random generator (default 0)")
      ->type_name("N");
  cli.add_flag("--hierarchy", options.hierarchy, "print every loaded scene with its object tree when the run ends");
  cli.add_flag("--no-draw", options.noDraw, "with --headless: draw nothing (no screenshots), for quick test runs");
  cli.add_flag("--autoplay", options.autoplay, "a built-in player plays the levels through the pointer, as a person would");
  AddNumber<int>(cli, "--quit-after-level", "a level number >= 1", [](int n) { return n >= 1; },
                 [&options](int n) { options.quitAfterLevel = n; }, "end the run cleanly once level N has been completed")
      ->type_name("N");
  // The file options only store the path here. Whether the file can be read or written is not
  // checked by the parser, and an option left out keeps its empty path.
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
           // Both sides go directly into the options, so a good width may be stored before a bad
           // height is found. The throw then ends the parse with an error.
           if (!ParseScreen(value, options.screenWidth, options.screenHeight))
             throw CLI::ValidationError("--screen", "--screen needs WIDTHxHEIGHT in pixels, each from 1 to " +
                                                        std::to_string(kMaxScreenSide) + ", e.g. 1080x1920, not " +
                                                        engine::QuotedToken(value));
         },
         "screen size in pixels (default 1080x1920, portrait)")
      ->type_name("WxH");
  cli.add_option("--screenshot", options.screenshot, "write the last drawn frame as a PNG file when the run ends")
      ->type_name("FILE");
  cli.add_option_function<std::vector<std::string>>(
         "--screenshot-every",
         [&options](const std::vector<std::string>& values) {
           // Read into a local first, so that a refused number leaves screenshotEvery at 0, which
           // means off.
           int n = 0;
           // Both at() calls rely on expected(2) below: "--screenshot-every 30 shots" arrives as
           // "30" and "shots".
           const auto& text = values.at(0);
           if (!ParseNumber(text, n) || n < 1)
             throw CLI::ValidationError("--screenshot-every",
                                        "--screenshot-every needs a whole number of frames >= 1, not " +
                                            engine::QuotedToken(text));
           options.screenshotEvery = n;
           options.screenshotDir = values.at(1);
         },
         "write every N-th drawn frame as DIR/frame_NNNNNN.png")
      ->expected(2)
      ->option_text("N DIR");  // CLI11 would add " x 2" after a type name
  std::string scenes = "open a sample screen of the SDK in place of the game's level, once the start-up is through:";
  // The help lists the same table that the check below searches, so a new sample scene shows up
  // without a change here.
  for (const SampleScene& s : SampleScenes()) scenes += std::string("\n  ") + s.name + ": " + s.shows;
  cli.add_option_function<std::string>(
         "--scene",
         [&options](const std::string& value) {
           if (FindSampleScene(value) == nullptr)
             throw CLI::ValidationError("--scene", "--scene needs one of " + SampleSceneNames() + ", not " + engine::QuotedToken(value));
           // Past this check the name is one that FindSampleScene knows; without the flag it stays
           // empty.
           options.scene = value;
         },
         scenes)
      ->type_name("NAME");
  engine::AddApplicationFlags(cli, options.application);
}

}  // namespace

std::string HelpText() {
  // Describe needs options to bind its callbacks to. Nothing is parsed here, so these are never
  // filled or read.
  RunOptions scratch;
  CLI::App cli("vexo-farm: the Vexo Farm game", "vexo-farm");
  Describe(cli, scratch);
  return cli.help();
}

ParseResult ParseCommandLine(std::span<const std::string_view> args) {
  ParseResult r;
  CLI::App cli("vexo-farm: the Vexo Farm game", "vexo-farm");
  // The callbacks now point into `r`, so it has to stay in place until the parse is over.
  Describe(cli, r.options);
  // CLI11 takes the arguments of a vector from its back, so they go in reversed: "--frames 5" is
  // passed as "5", "--frames". The program's name must not be among them.
  std::vector<std::string> reversed(args.rbegin(), args.rend());
  try {
    cli.parse(reversed);
  } catch (const CLI::CallForHelp&) {
    // CallForHelp derives from ParseError, so it has to be caught first, or a request for help
    // would be reported as an error.
    r.options.help = true;
  } catch (const CLI::ParseError& e) {
    r.error = e.what();
    // Callers read an empty `error` as success, so a failure without a message gets CLI11's name
    // for it.
    if (r.error.empty()) r.error = e.get_name();
  }
  return r;
}

}  // namespace app
