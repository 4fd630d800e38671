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

bool TakesValue(std::string_view flag) {
  return flag == "--platform" || flag == "--data" || flag == "--assets" ||
         flag == "--version-text" || flag == "--identifier";
}

}  // namespace

ApplicationFlagsResult ParseApplicationFlags(std::span<const std::string_view> args,
                                             ApplicationSettings& settings) {
  ApplicationFlagsResult result;
  for (size_t i = 0; i < args.size(); ++i) {
    std::string_view arg = args[i];
    std::string_view flag = arg;
    std::optional<std::string_view> value;
    if (size_t eq = arg.find('='); arg.starts_with("--") && eq != std::string_view::npos) {
      flag = arg.substr(0, eq);
      value = arg.substr(eq + 1);
    }

    if (flag == "--release") {
      if (value) {
        result.error = "--release takes no value";
        return result;
      }
      settings.isDebugBuild = false;
      continue;
    }
    if (!TakesValue(flag)) {
      result.unused.push_back(arg);
      continue;
    }
    if (!value) {
      if (i + 1 >= args.size() || args[i + 1].starts_with("--")) {
        result.error = fmt::format("{} needs a value", flag);
        return result;
      }
      value = args[++i];
    }
    if (value->empty()) {
      result.error = fmt::format("{} needs a value", flag);
      return result;
    }

    if (flag == "--platform") {
      auto platform = PlatformByName(*value);
      if (!platform) {
        result.error = fmt::format(
            "--platform: unknown platform '{}' (expected android, iphone, linux-editor, osx-editor, "
            "windows-editor or desktop)",
            *value);
        return result;
      }
      settings.platform = *platform;
    } else if (flag == "--assets") {
      settings.dataPath = std::filesystem::path(*value);
    } else if (flag == "--data") {
      settings.persistentDataPath = std::filesystem::path(*value);
    } else if (flag == "--version-text") {
      settings.version = std::string(*value);
    } else if (flag == "--identifier") {
      if (!IsValidIdentifier(*value)) {
        result.error = fmt::format(
            "--identifier: '{}' is not a reverse-domain identifier (letters, digits, '.', '_', '-')", *value);
        return result;
      }
      settings.identifier = std::string(*value);
    }
  }
  return result;
}

}  // namespace engine
