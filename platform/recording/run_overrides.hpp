#pragma once
// Settings that a run hands the local backends from outside, by source name: the sections of a
// scenario file (--platform-scenario) and the values of a remote-configuration file (--remote-config).
// A backend applies its section over its own settings when it reads them, so a field the section
// leaves out keeps the backend's value:
//
//   RunOverrides::ApplyTo("ironsource", settings);   // settings.Read(section), errors name the file
//
// The app fills this once, before the first frame, after checking every section (a malformed file is
// an error naming file and field before the run starts). Process-wide; main thread.
#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

#include "engine/assets/json_reader.hpp"

namespace platform {

class RunOverrides {
 public:
  struct Section {
    nlohmann::json value;
    std::string file;  // where it came from, for errors
    std::string path;  // its place in that file ("ironsource"), "" for a whole file
  };

  static void Set(const std::string& source, Section section);
  static const Section* Find(std::string_view source);
  static void Clear();

  // Reads the section of `source`, if any, over `settings`.
  template <class S>
  static bool ApplyTo(std::string_view source, S& settings) {
    const Section* section = Find(source);
    if (section == nullptr) return false;
    engine::JsonReader(section->value, section->file, section->path).Read(settings);
    return true;
  }
};

}  // namespace platform
