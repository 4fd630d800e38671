/*
 * Writes log entries to a C stream or keeps them in memory. For the console, an entry's type
 * becomes a text prefix, colour tags become ANSI escapes if the sink has colour on, and the
 * finished line goes out in a single write. The capturing sink stores copies behind a mutex of its
 * own, because its readers do not pass through the log's lock.
 */
#include "engine/log/sinks.hpp"

#include <unistd.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdlib>
#include <utility>

namespace engine {
namespace {

std::string Lower(std::string_view s) {
  std::string out(s);
  std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return out;
}

// ANSI code for a console colour name or #rrggbb; empty when unknown.
std::string AnsiFor(std::string_view colour) {
  static constexpr std::array<std::pair<std::string_view, std::string_view>, 14> kNamed{{
      {"black", "30"}, {"red", "31"}, {"green", "32"}, {"yellow", "33"}, {"blue", "34"}, {"magenta", "35"},
      {"cyan", "36"}, {"white", "37"}, {"gray", "90"}, {"grey", "90"}, {"orange", "38;5;208"},
      {"lime", "92"}, {"purple", "35"}, {"brown", "38;5;130"},
  }};
  std::string c = Lower(colour);
  // A quoted name such as "red" loses its quotes; the size check leaves a lone quote alone, which
  // is front and back at once.
  if (!c.empty() && c.front() == '"' && c.back() == '"' && c.size() >= 2) c = c.substr(1, c.size() - 2);
  for (auto [name, code] : kNamed)
    if (c == name) return "\x1b[" + std::string(code) + "m";
  // #ff8000 becomes 38;2;255;128;0; characters after the sixth digit, such as an alpha pair, are
  // ignored.
  if (c.size() >= 7 && c[0] == '#') {
    auto hex = [&](size_t i) { return std::strtol(c.substr(i, 2).c_str(), nullptr, 16); };
    return "\x1b[38;2;" + std::to_string(hex(1)) + ";" + std::to_string(hex(3)) + ";" + std::to_string(hex(5)) + "m";
  }
  return {};
}

const char* Prefix(LogType type) {
  switch (type) {
    case LogType::Info: return "";
    case LogType::Warning: return "warning: ";
    case LogType::Error: return "error: ";
    case LogType::Exception: return "exception: ";
  }
  return "";
}

}  // namespace

std::string RichTextToAnsi(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  int depth = 0;
  size_t i = 0;
  while (i < text.size()) {
    if (text.substr(i, 7) == "<color=") {
      // Without a closing '>' the tag falls through and is copied as ordinary text.
      size_t close = text.find('>', i);
      if (close != std::string_view::npos) {
        std::string code = AnsiFor(text.substr(i + 7, close - i - 7));
        // An unknown colour selects the default foreground but still counts in depth, so its
        // closing tag is consumed too.
        out += code.empty() ? std::string("\x1b[39m") : code;
        ++depth;
        i = close + 1;
        continue;
      }
    }
    if (text.substr(i, 8) == "</color>" && depth > 0) {
      --depth;
      out += "\x1b[0m";
      i += 8;
      continue;
    }
    out += text[i++];
  }
  // Resets a colour left open, which would otherwise run on into the next line.
  if (depth > 0) out += "\x1b[0m";
  return out;
}

ConsoleSink::ConsoleSink(std::FILE* out, bool colour) : _out(out), _colour(colour) {}
ConsoleSink::ConsoleSink(std::FILE* out) : _out(out), _colour(isatty(fileno(out)) != 0) {}

void ConsoleSink::Write(const LogEntry& entry) {
  std::string line = std::string(Prefix(entry.type)) + entry.message;
  if (_colour) line = RichTextToAnsi(line);
  line += '\n';
  std::fwrite(line.data(), 1, line.size(), _out);
  // Flushed per line, so that lines already logged are not lost in the buffer if the program
  // crashes.
  std::fflush(_out);
}

void CaptureSink::Write(const LogEntry& entry) {
  std::lock_guard lock(_mutex);
  _entries.push_back(entry);
}

std::vector<LogEntry> CaptureSink::Entries() const {
  std::lock_guard lock(_mutex);
  return _entries;
}

std::vector<std::string> CaptureSink::Messages(LogType type) const {
  std::lock_guard lock(_mutex);
  std::vector<std::string> out;
  for (auto& e : _entries)
    if (e.type == type) out.push_back(e.message);
  return out;
}

size_t CaptureSink::Count(LogType type, std::string_view text) const {
  std::lock_guard lock(_mutex);
  return static_cast<size_t>(std::count_if(_entries.begin(), _entries.end(), [&](const LogEntry& e) {
    // An empty text is found at position 0, so the default argument counts every entry of the
    // type.
    return e.type == type && e.message.find(text) != std::string::npos;
  }));
}

void CaptureSink::Clear() {
  std::lock_guard lock(_mutex);
  _entries.clear();
}

}  // namespace engine
