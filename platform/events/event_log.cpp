/*
 * Writes one JSON object per event to the open file and hands the same object to the listeners,
 * with one process-wide State behind the static methods. Write builds the line as a JSON tree,
 * while WritePlain formats it into a reused buffer and goes over to Write when a listener needs
 * the tree or a field cannot be written plainly. Both send their text through WriteLineText, which
 * flushes each line and closes the log at the first failed write. Open resets the line count and
 * the lost flag that Close reports.
 */
#include "platform/events/event_log.hpp"

#include <array>
#include <cstdio>
#include <utility>
#include <vector>

#include "engine/core/time.hpp"
#include "engine/log/log.hpp"

namespace platform {
namespace {

struct State {
  std::FILE* file = nullptr;
  std::filesystem::path path;
  std::vector<std::pair<int, EventLog::Listener>> listeners;
  int nextId = 1;
  long long lines = 0;
  bool lost = false;  // a line of the open (or last closed) log did not reach its file
};

State& S() {
  static State s;
  return s;
}

bool IsFixedKey(std::string_view key) {
  return key == "frame" || key == "time" || key == "source" || key == "event";
}

void WriteLineText(std::string_view text) {
  auto& s = S();
  if (std::fwrite(text.data(), 1, text.size(), s.file) != text.size() || std::fflush(s.file) != 0) {
    engine::Log::Error("The event log " + s.path.string() + " could not be written; it is closed");
    // Set before Close, which leaves it standing, so each Close until the next successful Open
    // answers false.
    s.lost = true;
    EventLog::Close();
  }
}

}  // namespace

// The old log is closed first, so a failed open leaves no log open and keeps the old line count.
bool EventLog::Open(const std::filesystem::path& file, std::string& error) {
  Close();
  std::FILE* f = std::fopen(file.c_str(), "w");
  if (f == nullptr) {
    error = "cannot write the event log " + file.string();
    return false;
  }
  S().file = f;
  S().path = file;
  S().lines = 0;
  S().lost = false;
  return true;
}

bool EventLog::Close() {
  auto& s = S();
  if (s.file != nullptr && std::fclose(s.file) != 0) s.lost = true;
  s.file = nullptr;
  s.path.clear();
  return !s.lost;
}

bool EventLog::IsOpen() { return S().file != nullptr; }
bool EventLog::IsHeard() { return S().file != nullptr || !S().listeners.empty(); }

void EventLog::Write(std::string_view source, std::string_view event, const nlohmann::json& fields) {
  auto& s = S();
  if (s.file == nullptr && s.listeners.empty()) return;
  nlohmann::json line = nlohmann::json::object();
  line["frame"] = engine::Time::FrameCount();
  line["time"] = engine::Time::UnscaledTime();
  line["source"] = source;
  line["event"] = event;
  if (fields.is_object())
    for (auto it = fields.begin(); it != fields.end(); ++it)
      if (!IsFixedKey(it.key())) line[it.key()] = it.value();
  // Counted before the write, so a line that fails to reach the file, or goes to listeners alone,
  // counts too.
  ++s.lines;
  if (s.file != nullptr) {
    // Invalid UTF-8 in a field is replaced rather than aborting the run.
    std::string text = line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    text += '\n';
    WriteLineText(text);
  }
  // A listener may remove itself (or others) while it runs: walk a copy.
  auto listeners = s.listeners;
  // A listener removed during the walk still gets this line, and one added gets its first with the
  // next event.
  for (auto& [id, listener] : listeners) listener(line);
}

void EventLog::WritePlain(std::string_view source, std::string_view event, std::span<const PlainField> fields) {
  auto& s = S();
  if (s.file == nullptr && s.listeners.empty()) return;
  std::array<PlainField, kMaxPlainFields> line{
      {{"frame", engine::Time::FrameCount()}, {"time", engine::Time::UnscaledTime()}, {"source", source}, {"event", event}}};
  std::size_t n = 4;
  bool plain = s.listeners.empty();  // a listener is handed the line as a JSON tree
  for (const PlainField& f : fields) {
    if (IsFixedKey(f.key)) continue;
    // Four fixed fields leave room for twelve of the event's own; a thirteenth sends the whole
    // line through Write.
    if (n == line.size()) {
      plain = false;
      break;
    }
    line[n++] = f;
  }
  static std::string text;  // the line buffer: it keeps its room from line to line
  text.clear();
  if (!plain || !AppendPlainObject(text, std::span(line.data(), n))) {
    // Write counts the line itself, so this path returns before the count below.
    Write(source, event, PlainFieldsToJson(fields));
    return;
  }
  text += '\n';
  ++s.lines;
  WriteLineText(text);
}

int EventLog::AddListener(Listener listener) {
  int id = S().nextId++;
  S().listeners.emplace_back(id, std::move(listener));
  return id;
}

void EventLog::RemoveListener(int id) {
  auto& l = S().listeners;
  std::erase_if(l, [id](const auto& entry) { return entry.first == id; });
}

long long EventLog::LineCount() { return S().lines; }

}  // namespace platform
