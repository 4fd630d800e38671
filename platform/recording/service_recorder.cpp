#include "platform/recording/service_recorder.hpp"

#include <array>
#include <utility>

#include "engine/core/time.hpp"
#include "platform/events/event_log.hpp"

namespace platform {

void ServiceRecorder::Call(std::string_view name, nlohmann::json fields, std::string_view outcome) {
  Add("call", name, std::move(fields), outcome);
}

void ServiceRecorder::Notification(std::string_view name, nlohmann::json fields) {
  Add("notification", name, std::move(fields), {});
}

std::vector<nlohmann::json> ServiceRecorder::Entries() const {
  std::vector<nlohmann::json> out;
  out.reserve(_slots.size());
  for (size_t i = 0; i < _slots.size(); ++i) out.push_back(nlohmann::json::parse(_slots[(_oldest + i) % _slots.size()]));
  return out;
}

std::vector<nlohmann::json> ServiceRecorder::EntriesOf(std::string_view name) const {
  std::vector<nlohmann::json> out;
  for (auto& e : Entries())
    if (e["event"] == name) out.push_back(std::move(e));
  return out;
}

int ServiceRecorder::Count(std::string_view name) const { return static_cast<int>(EntriesOf(name).size()); }

std::string& ServiceRecorder::NextSlot() {
  if (_slots.size() < kKeptEntries) {
    if (_room.empty()) _slots.emplace_back().reserve(128);
    else {
      _slots.push_back(std::move(_room.back()));  // its buffer comes with it
      _room.pop_back();
    }
    return _slots.back();
  }
  std::string& slot = _slots[_oldest];
  _oldest = (_oldest + 1) % _slots.size();
  slot.clear();
  return slot;
}

void ServiceRecorder::Add(std::string_view kind, std::string_view name, nlohmann::json fields, std::string_view outcome) {
  if (!fields.is_object()) fields = nlohmann::json{{"value", std::move(fields)}};
  fields["kind"] = kind;
  if (!outcome.empty()) fields["outcome"] = outcome;
  // The event log stamps its own frame and time and takes the name as its event.
  EventLog::Write(_source, name, fields);
  fields["event"] = name;
  fields["frame"] = engine::Time::FrameCount();
  NextSlot() = fields.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

void ServiceRecorder::CallPlain(std::string_view name, std::initializer_list<PlainField> fields, std::string_view outcome) {
  // The recorder's own keys are set after the caller's, as Add does: a caller's field of the same
  // name (or one too many) is left to Add, whose tree gives the same text.
  if (_slots.capacity() < kKeptEntries) {
    _slots.reserve(kKeptEntries);
    _room.resize(kKeptEntries - _slots.size());
    for (auto& room : _room) room.reserve(128);
  }
  std::array<PlainField, kMaxPlainFields> entry{};
  size_t n = 0;
  for (const PlainField& f : fields) {
    if (n + 4 > entry.size() || f.key == "kind" || f.key == "outcome" || f.key == "event" || f.key == "frame")
      return Add("call", name, PlainFieldsToJson(fields), outcome);
    entry[n++] = f;
  }
  entry[n++] = {"kind", "call"};
  if (!outcome.empty()) entry[n++] = {"outcome", outcome};
  EventLog::WritePlain(_source, name, std::span(entry.data(), n));
  entry[n++] = {"event", name};
  entry[n++] = {"frame", engine::Time::FrameCount()};
  std::string& slot = NextSlot();
  if (!AppendPlainObject(slot, std::span(entry.data(), n)))
    slot = PlainFieldsToJson(std::span(entry.data(), n)).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace platform
