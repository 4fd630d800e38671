#pragma once
// The run's event log (`--events FILE`): one JSON object a line, written as it happens and flushed,
// so a killed run keeps every line written so far:
//   {"frame":812,"time":13.53,"source":"game","event":"ZoneOpened","zone":"Zone02"}
// `frame` is the frame count, `time` unscaled game seconds since start (a headless run's simulated
// time), `source` who wrote it ("game", or a stand-in: "ads", "analytics", ...), `event` what
// happened; the rest are the event's own fields. Listeners see every line even when no file is
// open (tests). Main thread only.
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "platform/events/plain_fields.hpp"

namespace platform {

class EventLog {
 public:
  using Listener = std::function<void(const nlohmann::json& line)>;

  // Starts a new file (truncates). False with `error` set when it cannot be written.
  static bool Open(const std::filesystem::path& file, std::string& error);
  // False when a line of the log just closed did not reach its file (the log then closed itself
  // with an error at that line): the file is incomplete.
  static bool Close();
  static bool IsOpen();
  // True when a line written now goes somewhere (the file, a listener): a caller whose fields cost
  // something to build (a JSON tree is made on the heap) builds them only then.
  static bool IsHeard();

  // `fields` must be an object (or null); its keys come after the four fixed ones. A field named
  // like a fixed key is ignored.
  static void Write(std::string_view source, std::string_view event,
                    const nlohmann::json& fields = nlohmann::json::object());

  // The same line as Write with these fields, written without a JSON tree: with only a file open
  // (no listener), nothing is allocated once the line buffer has grown, so an event in steady play
  // costs no heap allocation.
  static void WritePlain(std::string_view source, std::string_view event, std::span<const PlainField> fields);

  static int AddListener(Listener listener);
  static void RemoveListener(int id);
  // Lines written since Open (or since the process started when none was opened).
  static long long LineCount();
};

}  // namespace platform
