#include "platform/recording/service_recorder.hpp"

#include <utility>

#include "engine/core/time.hpp"
#include "platform/events/event_log.hpp"

namespace platform {

const nlohmann::json& ServiceRecorder::Call(std::string_view name, nlohmann::json fields, std::string_view outcome) {
  return Add("call", name, std::move(fields), outcome);
}

const nlohmann::json& ServiceRecorder::Notification(std::string_view name, nlohmann::json fields) {
  return Add("notification", name, std::move(fields), {});
}

std::vector<nlohmann::json> ServiceRecorder::EntriesOf(std::string_view name) const {
  std::vector<nlohmann::json> out;
  for (const auto& e : _entries)
    if (e["event"] == name) out.push_back(e);
  return out;
}

int ServiceRecorder::Count(std::string_view name) const {
  int n = 0;
  for (const auto& e : _entries)
    if (e["event"] == name) ++n;
  return n;
}

const nlohmann::json& ServiceRecorder::Add(std::string_view kind, std::string_view name, nlohmann::json fields,
                                           std::string_view outcome) {
  if (!fields.is_object()) fields = nlohmann::json{{"value", std::move(fields)}};
  fields["kind"] = kind;
  if (!outcome.empty()) fields["outcome"] = outcome;
  // The event log stamps its own frame and time and takes the name as its event.
  EventLog::Write(_source, name, fields);
  fields["event"] = name;
  fields["frame"] = engine::Time::FrameCount();
  if (_entries.size() >= kKeptEntries) _entries.pop_front();
  _entries.push_back(std::move(fields));
  return _entries.back();
}

}  // namespace platform
