#pragma once
// The command-line flags that set application facts, added to the program's one CLI11 parser:
//   --platform android|iphone|linux-editor|osx-editor|windows-editor|desktop
//   --release / --debug       the build kind (default: the binary's own, BuiltAsDebug)
//   --data DIR                the persistent data folder (saves, preferences)
//   --assets DIR              the build's data folder (assets/)
//   --version-text V          the app version
//   --identifier ID           the app identifier (reverse domain: letters, digits, '.', '_', '-')
// Both "--flag value" and "--flag=value" are accepted (CLI11).
#include <CLI/CLI.hpp>

#include "engine/app/application.hpp"

namespace engine {

// Sets settings.isDebugBuild to the binary's own kind first; the flags write into `settings` as they are parsed; `settings` must outlive `app`'s parse.
// A bad value is a CLI::ValidationError naming the flag and the value.
void AddApplicationFlags(CLI::App& app, ApplicationSettings& settings);

}  // namespace engine
