/*
 * Turns bytes from outside into text that fits on one line of a message; QuotedToken puts quotes
 * around what EscapedText returns and adds the full length when something was cut.
 */
#include "engine/json/quoted_token.hpp"

#include <cstdio>

namespace engine {

std::string EscapedText(std::string_view token, size_t keep) {
  // UTF-8 continuation bytes are 10xxxxxx, so the cut steps back to a lead byte: with keep 2, the
  // bytes 61 C3 A9 are cut after 61.
  if (keep < token.size())  // cut between characters, not inside one
    while (keep > 0 && (static_cast<unsigned char>(token[keep]) & 0xC0) == 0x80) --keep;
  const std::string_view shown = token.substr(0, keep);
  std::string out;
  out.reserve(shown.size() + 3);
  for (char ch : shown) {
    const auto c = static_cast<unsigned char>(ch);
    switch (c) {
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      case '\\': out += "\\\\"; break;
      case '\'': out += "\\'"; break;
      default:
        // Bytes from 0x80 up pass unchanged, which keeps UTF-8 letters readable.
        if (c < 0x20 || c == 0x7f) {
          char hex[8];
          std::snprintf(hex, sizeof hex, "\\x%02x", c);
          out += hex;
        } else {
          out += ch;
        }
    }
  }
  if (shown.size() < token.size()) out += "...";
  return out;
}

std::string QuotedToken(std::string_view token, size_t keep) {
  std::string out = "'" + EscapedText(token, keep) + "'";
  if (keep < token.size()) out += " (" + std::to_string(token.size()) + " bytes)";
  return out;
}

}  // namespace engine
