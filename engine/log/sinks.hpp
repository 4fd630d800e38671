#pragma once
// Log sinks: the console (rich-text colour tags become terminal colours on a terminal) and a
// capture sink for tests.
#include <cstdio>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "engine/log/log.hpp"

namespace engine {

class ConsoleSink : public ILogSink {
 public:
  // colour: true = always translate <color=..> tags to ANSI, false = print verbatim.
  explicit ConsoleSink(std::FILE* out, bool colour);
  // Colour when `out` is a terminal.
  explicit ConsoleSink(std::FILE* out = stderr);
  void Write(const LogEntry& entry) override;

 private:
  std::FILE* _out;
  bool _colour;
};

// "<color=red>x</color>" -> "\x1b[31mx\x1b[0m"; unknown colours keep the text and drop the tags.
std::string RichTextToAnsi(std::string_view text);

class CaptureSink : public ILogSink {
 public:
  void Write(const LogEntry& entry) override;

  std::vector<LogEntry> Entries() const;
  std::vector<std::string> Messages(LogType type) const;
  // How many entries of that type contain `text`.
  size_t Count(LogType type, std::string_view text = {}) const;
  bool Contains(LogType type, std::string_view text) const { return Count(type, text) > 0; }
  void Clear();

 private:
  mutable std::mutex _mutex;
  std::vector<LogEntry> _entries;
};

}  // namespace engine
