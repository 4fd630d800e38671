#include "app/command_line.hpp"

#include <charconv>
#include <cmath>
#include <vector>

#include "engine/app/application_flags.hpp"

namespace app {
namespace {

template <class T>
bool ParseNumber(std::string_view text, T& out) {
  if (text.empty()) return false;
  if constexpr (std::is_floating_point_v<T>) {
    try {
      size_t used = 0;
      double v = std::stod(std::string(text), &used);
      if (used != text.size() || !std::isfinite(v)) return false;
      out = static_cast<T>(v);
      return true;
    } catch (...) {
      return false;
    }
  } else {
    auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && ptr == text.data() + text.size();
  }
}

}  // namespace

std::string HelpText() {
  return "usage: vexo-farm [options]\n"
         "  --headless          run without a window, at a fixed dt, as fast as possible\n"
         "  --frames N          run N frames, then quit\n"
         "  --seconds S         run S seconds of simulated time, then quit\n"
         "  --dt S              fixed frame time of a headless run (default 1/60)\n"
         "  --seed N            seed of the random generator (default 0)\n"
         "  --data DIR          persistent data folder (saves and preferences)\n"
         "  --assets DIR        the build's data folder (default: the repository's assets/)\n"
         "  --platform P        android, iphone, linux-editor, osx-editor, windows-editor or desktop\n"
         "  --release           run as a release build (debug build otherwise)\n"
         "  --version-text V    application version\n"
         "  --identifier ID     application identifier\n"
         "  --hierarchy         print every loaded scene with its object tree when the run ends\n"
         "  --help              this text\n";
}

ParseResult ParseCommandLine(std::span<const std::string_view> args) {
  ParseResult r;
  auto flags = engine::ParseApplicationFlags(args, r.options.application);
  if (!flags.Ok()) {
    r.error = flags.error;
    return r;
  }
  auto& rest = flags.unused;
  for (size_t i = 0; i < rest.size(); ++i) {
    std::string_view a = rest[i];
    auto value = [&](std::string_view& out) {
      if (i + 1 >= rest.size()) return false;
      out = rest[++i];
      return true;
    };
    std::string_view v;
    if (a == "--headless") r.options.headless = true;
    else if (a == "--hierarchy") r.options.hierarchy = true;
    else if (a == "--help" || a == "-h") r.options.help = true;
    else if (a == "--frames") {
      int n = 0;
      if (!value(v) || !ParseNumber(v, n) || n < 0) return {r.options, "--frames needs a whole number >= 0"};
      r.options.frames = n;
    } else if (a == "--seconds") {
      double s = 0;
      if (!value(v) || !ParseNumber(v, s) || s < 0) return {r.options, "--seconds needs a number >= 0"};
      r.options.seconds = s;
    } else if (a == "--dt") {
      float d = 0;
      if (!value(v) || !ParseNumber(v, d) || d <= 0 || d > 1) return {r.options, "--dt needs a number in (0, 1]"};
      r.options.dt = d;
    } else if (a == "--seed") {
      uint32_t s = 0;
      if (!value(v) || !ParseNumber(v, s)) return {r.options, "--seed needs a whole number >= 0"};
      r.options.seed = s;
    } else {
      return {r.options, "unknown option: " + std::string(a)};
    }
  }
  return r;
}

}  // namespace app
