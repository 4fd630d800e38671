#include "sdk/boot/vexo_version_check.hpp"

#include <charconv>
#include <limits>

namespace vexo {
namespace {

bool IsBlank(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// A decimal 32-bit integer with blanks around it and one leading sign; 0 for anything else.
int32_t ReadPart(std::string_view piece) {
  while (!piece.empty() && IsBlank(piece.front())) piece.remove_prefix(1);
  while (!piece.empty() && IsBlank(piece.back())) piece.remove_suffix(1);
  bool negative = false;
  if (!piece.empty() && (piece.front() == '+' || piece.front() == '-')) {
    negative = piece.front() == '-';
    piece.remove_prefix(1);
  }
  if (piece.empty()) return 0;
  // Read the magnitude as 64 bits so that -2147483648 is accepted and everything beyond is refused.
  int64_t magnitude = 0;
  const char* end = piece.data() + piece.size();
  auto [ptr, ec] = std::from_chars(piece.data(), end, magnitude);
  if (ec != std::errc() || ptr != end || magnitude < 0) return 0;  // a second sign, letters, overflow
  int64_t value = negative ? -magnitude : magnitude;
  if (value < std::numeric_limits<int32_t>::min() || value > std::numeric_limits<int32_t>::max()) return 0;
  return static_cast<int32_t>(value);
}

}  // namespace

int VexoVersionCheck::PartialVersion(std::string_view version, int index) {
  if (index < 0) return 0;
  size_t cut = version.find_first_of("abfp");
  if (cut != std::string_view::npos) version = version.substr(0, cut);
  // Walk to the piece at `index`; empty pieces count.
  for (int i = 0; i < index; ++i) {
    size_t dot = version.find('.');
    if (dot == std::string_view::npos) return 0;  // fewer than index + 1 pieces
    version.remove_prefix(dot + 1);
  }
  return ReadPart(version.substr(0, version.find('.')));
}

VexoVersionCheck::Version VexoVersionCheck::Parse(std::string_view version) {
  return {PartialVersion(version, 0), PartialVersion(version, 1), PartialVersion(version, 2)};
}

bool VexoVersionCheck::LessThan(std::string_view a, std::string_view b) {
  Version x = Parse(a);
  Version y = Parse(b);
  if (x.major != y.major) return x.major < y.major;
  if (x.minor != y.minor) return x.minor < y.minor;
  return x.patch < y.patch;
}

}  // namespace vexo
