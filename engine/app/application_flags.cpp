#include "engine/app/application_flags.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <optional>
#include <utility>

namespace engine {
namespace {

constexpr std::array<std::pair<std::string_view, RuntimePlatform>, 6> kPlatforms = {{
    {"android", RuntimePlatform::Android},
    {"iphone", RuntimePlatform::IPhonePlayer},
    {"linux-editor", RuntimePlatform::LinuxEditor},
    {"osx-editor", RuntimePlatform::OSXEditor},
    {"windows-editor", RuntimePlatform::WindowsEditor},
    {"desktop", RuntimePlatform::LinuxPlayer},
}};

std::optional<RuntimePlatform> PlatformByName(std::string_view name) {
  for (auto [key, platform] : kPlatforms)
    if (key == name) return platform;
  return std::nullopt;
}

// The identifier ends up inside store links, so it is held to reverse-domain characters.
bool IsValidIdentifier(std::string_view id) {
  return !id.empty() && std::all_of(id.begin(), id.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
           c == '_' || c == '-';
  });
}

// CLI11 takes the next argument as the value even when it is a flag ("--data --release"); a value
// that is empty or looks like a flag is refused as missing.
void RequireValue(const std::string& flag, const std::string& value) {
  if (value.empty() || value.starts_with("--")) throw CLI::ValidationError(flag, flag + " needs a value");
}

// An option taking one value, which `apply` checks and keeps once it is known not to be missing.
template <class Apply>
CLI::Option* AddValueOption(CLI::App& app, const std::string& flag, const std::string& help, const std::string& typeName,
                            Apply apply) {
  return app
      .add_option_function<std::string>(
          flag,
          [flag, apply](const std::string& value) {
            RequireValue(flag, value);
            apply(value);
          },
          help)
      ->type_name(typeName);
}

}  // namespace

void AddApplicationFlags(CLI::App& app, ApplicationSettings& settings) {
  AddValueOption(app, "--platform", "android, iphone, linux-editor, osx-editor, windows-editor or desktop", "P",
                 [&settings](const std::string& value) {
                   auto platform = PlatformByName(value);
                   if (!platform)
                     throw CLI::ValidationError(
                         "--platform", fmt::format("--platform: unknown platform '{}' (expected android, iphone, "
                                                   "linux-editor, osx-editor, windows-editor or desktop)",
                                                   value));
                   settings.platform = *platform;
                 });
  // The build kind starts as this binary's own (Debug or Release build); either flag overrides it.
  settings.isDebugBuild = Application::BuiltAsDebug();
  // The help says the exclusion in words: CLI11 would print "Excludes: --debug" in the flag's column,
  // pushing the description out of line.
  auto* release = app.add_flag_callback("--release", [&settings] { settings.isDebugBuild = false; },
                                        "run as a release build: no debug console, no FPS display (the Release "
                                        "build's default; not with --debug)");
  app.add_flag_callback("--debug", [&settings] { settings.isDebugBuild = true; },
                        "run as a debug build: debug console and FPS display (the Debug build's default; not "
                        "with --release)")
      ->excludes(release)
      ->option_text(" ");
  release->option_text(" ");
  AddValueOption(app, "--data",
                 "persistent data folder (saves and preferences); default " +
                     Application::DefaultPersistentDataPath().string(),
                 "DIR", [&settings](const std::string& value) { settings.persistentDataPath = value; })
      ->expected(1);
  AddValueOption(app, "--assets", "the build's data folder (default: the repository's assets/)", "DIR",
                 [&settings](const std::string& value) { settings.dataPath = value; });
  AddValueOption(app, "--version-text", "application version", "V",
                 [&settings](const std::string& value) { settings.version = value; });
  AddValueOption(app, "--identifier", "application identifier", "ID", [&settings](const std::string& value) {
    if (!IsValidIdentifier(value))
      throw CLI::ValidationError(
          "--identifier",
          fmt::format("--identifier: '{}' is not a reverse-domain identifier (letters, digits, '.', '_', '-')", value));
    settings.identifier = value;
  });
}

}  // namespace engine
