#pragma once
// The command-line flags that set application facts:
//   --platform android|iphone|linux-editor|osx-editor|windows-editor|desktop
//   --release                 not a debug build
//   --data DIR                the persistent data folder (saves, preferences)
//   --assets DIR              the build's data folder (assets/)
//   --version-text V          the app version
//   --identifier ID           the app identifier (reverse domain: letters, digits, '.', '_', '-')
// Both "--flag value" and "--flag=value" are accepted.
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/app/application.hpp"

namespace engine {

struct ApplicationFlagsResult {
  std::string error;                     // empty on success; names the flag and the bad value
  std::vector<std::string_view> unused;  // arguments that are not application flags, in order
  bool Ok() const { return error.empty(); }
};

// `args` excludes the program name. Updates `settings` flag by flag; stops at the first error.
ApplicationFlagsResult ParseApplicationFlags(std::span<const std::string_view> args,
                                             ApplicationSettings& settings);

}  // namespace engine
