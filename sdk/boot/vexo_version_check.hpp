#pragma once
// Version texts of the form major.minor.patch, compared part by part as signed numbers.
//
// A text is cut at its first 'a', 'b', 'f' or 'p' (1.2.3f1 reads as 1.2.3, 2.0b4 as 2.0), split at
// every '.', and each part read as a decimal 32-bit integer with surrounding blanks and a sign allowed.
// A part that is missing or unreadable (empty, not a number, out of range) reads as 0, so any text,
// however malformed, gives a version and never an error: 1.2 equals 1.2.0 and 1.2.x equals 1.2.0.
#include <cstdint>
#include <string_view>

namespace vexo {

class VexoVersionCheck {
 public:
  struct Version {
    int32_t major = 0;
    int32_t minor = 0;
    int32_t patch = 0;
    bool operator==(const Version&) const = default;
  };

  // The part at `index` (0 major, 1 minor, 2 patch, any further index the further parts); a negative
  // index reads as a missing part, 0.
  static int PartialVersion(std::string_view version, int index);
  static int MajorVersion(std::string_view version) { return PartialVersion(version, 0); }
  static int MinorVersion(std::string_view version) { return PartialVersion(version, 1); }
  static int PatchVersion(std::string_view version) { return PartialVersion(version, 2); }
  static Version Parse(std::string_view version);

  static bool LessThan(std::string_view a, std::string_view b);
  static bool LessThanOrEqual(std::string_view a, std::string_view b) { return LessThan(a, b) || !LessThan(b, a); }
  static bool GreaterThan(std::string_view a, std::string_view b) { return !LessThanOrEqual(a, b); }
  static bool GreaterThanOrEqual(std::string_view a, std::string_view b) { return !LessThan(a, b); }
  static bool Equal(std::string_view a, std::string_view b) { return !LessThan(a, b) && !LessThan(b, a); }
};

}  // namespace vexo
