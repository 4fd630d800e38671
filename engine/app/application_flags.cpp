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

}  // namespace

void AddApplicationFlags(CLI::App& app, ApplicationSettings& settings) {
  app.add_option_function<std::string>(
         "--platform",
         [&settings](const std::string& value) {
           RequireValue("--platform", value);
           auto platform = PlatformByName(value);
           if (!platform)
             throw CLI::ValidationError(
                 "--platform", fmt::format("--platform: unknown platform '{}' (expected android, iphone, "
                                           "linux-editor, osx-editor, windows-editor or desktop)",
                                           value));
           settings.platform = *platform;
         },
         "android, iphone, linux-editor, osx-editor, windows-editor or desktop")
      ->type_name("P");
  app.add_flag_callback("--release", [&settings] { settings.isDebugBuild = false; },
                        "run as a release build (debug build otherwise)");
  app.add_option_function<std::string>(
         "--data",
         [&settings](const std::string& value) {
           RequireValue("--data", value);
           settings.persistentDataPath = value;
         },
         "persistent data folder (saves and preferences); default " +
             Application::DefaultPersistentDataPath().string())
      ->type_name("DIR")
      ->expected(1);
  app.add_option_function<std::string>(
         "--assets",
         [&settings](const std::string& value) {
           RequireValue("--assets", value);
           settings.dataPath = value;
         },
         "the build's data folder (default: the repository's assets/)")
      ->type_name("DIR");
  app.add_option_function<std::string>(
         "--version-text",
         [&settings](const std::string& value) {
           RequireValue("--version-text", value);
           settings.version = value;
         },
         "application version")
      ->type_name("V");
  app.add_option_function<std::string>(
         "--identifier",
         [&settings](const std::string& value) {
           RequireValue("--identifier", value);
           if (!IsValidIdentifier(value))
             throw CLI::ValidationError(
                 "--identifier",
                 fmt::format("--identifier: '{}' is not a reverse-domain identifier (letters, digits, '.', "
                             "'_', '-')",
                             value));
           settings.identifier = value;
         },
         "application identifier")
      ->type_name("ID");
}

}  // namespace engine
