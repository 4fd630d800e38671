#pragma once
// Reading a file that comes from outside the program (a flag's file, an asset, a scene): only a regular
// file, and only up to a stated size, so a device, a pipe or a huge file cannot take the memory.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// The largest file each kind of reader takes.
inline constexpr std::uintmax_t kMaxTextFileBytes = 64u << 20;   // JSON (scenes, templates, assets, scenarios), input scripts
inline constexpr std::uintmax_t kMaxMediaFileBytes = 64u << 20;  // WAV, PNG, fonts

// The whole file, or nullopt with `why` set to one short reason ("not a regular file", "larger than
// the 64 MB limit", "cannot be opened: No such file or directory").
std::optional<std::string> ReadBoundedFile(const std::filesystem::path& file, std::uintmax_t limit, std::string& why);

// "64 MB" for a limit in bytes (whole mebibytes), else "N bytes".
std::string LimitText(std::uintmax_t bytes);

}  // namespace engine
