#include "platform/recording/service_recorder.hpp"

#include <algorithm>
#include <array>
#include <charconv>
#include <memory>
#include <utility>

#include "engine/core/time.hpp"
#include "platform/events/event_log.hpp"

namespace platform {
namespace {

// Room of each kept entry's text, taken when the first entry is kept.
constexpr size_t kEntryRoom = 512;

// A key written as it stands: printable ASCII without a quote or a backslash.
bool PlainKey(std::string_view key) {
  for (char c : key)
    if (c < 0x20 || c > 0x7e || c == '"' || c == '\\') return false;
  return true;
}

// JSON text appended to one buffer that keeps its room, values written by the JSON library's own
// serializer (no pretty printing, UTF-8 as it is, invalid bytes replaced: what dump writes).
template <class Json>
class EntryWriter {
 public:
  EntryWriter()
      : _serializer(std::make_shared<nlohmann::detail::output_string_adapter<char, std::string>>(_text), ' ',
                    nlohmann::detail::error_handler_t::replace) {}
  std::string& Text() { return _text; }
  void Scalar(const Json& value) { _serializer.dump(value, false, false, 0); }
  void Key(std::string_view key) {
    _text += '"';
    _text += key;
    _text += "\":";
  }

  // `value` with every object's keys sorted, as nlohmann::json keeps and writes them. False for a
  // key that needs escaping or an object of more than kMaxMembers.
  bool Sorted(const Json& value) {
    if (value.is_array()) {
      _text += '[';
      bool first = true;
      for (const Json& element : value) {
        if (!first) _text += ',';
        first = false;
        if (!Sorted(element)) return false;
      }
      _text += ']';
      return true;
    }
    if (!value.is_object()) {
      Scalar(value);
      return true;
    }
    std::array<std::pair<std::string_view, const Json*>, kMaxMembers> members{};
    size_t n = 0;
    for (auto it = value.begin(); it != value.end(); ++it) {
      if (n == members.size() || !PlainKey(it.key())) return false;
      members[n++] = {it.key(), &it.value()};
    }
    std::sort(members.begin(), members.begin() + static_cast<std::ptrdiff_t>(n),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    _text += '{';
    for (size_t i = 0; i < n; ++i) {
      if (i > 0) _text += ',';
      Key(members[i].first);
      if (!Sorted(*members[i].second)) return false;
    }
    _text += '}';
    return true;
  }

  static constexpr size_t kMaxMembers = 32;

 private:
  std::string _text;
  nlohmann::detail::serializer<Json> _serializer;
};

template <class Json>
EntryWriter<Json>& Writer() {
  thread_local EntryWriter<Json> writer;
  return writer;
}

}  // namespace

template <class Json>
bool ServiceRecorder::AddWithoutTree(std::string_view kind, std::string_view name, const Json& fields,
                                     std::string_view outcome) {
  // The recorder's own keys, as Add sets them over the caller's (its outcome only when given).
  struct Own {
    std::string_view key;
    std::string_view text;  // a string value, or
    bool number;            // the frame
  };
  std::array<Own, 4> own{{{"event", name, false}, {"frame", {}, true}, {"kind", kind, false}, {"outcome", outcome, false}}};
  const size_t ownCount = outcome.empty() ? 3 : 4;
  for (size_t i = 0; i < ownCount; ++i)
    if (!PlainKey(own[i].text)) return false;
  if (!fields.is_object() || fields.size() > EntryWriter<Json>::kMaxMembers || !PlainKey(name)) return false;

  std::array<std::pair<std::string_view, const Json*>, EntryWriter<Json>::kMaxMembers> members{};
  size_t n = 0;
  for (auto it = fields.begin(); it != fields.end(); ++it) {
    const std::string_view key = it.key();
    if (!PlainKey(key)) return false;
    bool overridden = false;
    for (size_t i = 0; i < ownCount; ++i) overridden = overridden || own[i].key == key;
    if (!overridden) members[n++] = {key, &it.value()};
  }
  std::sort(members.begin(), members.begin() + static_cast<std::ptrdiff_t>(n),
            [](const auto& a, const auto& b) { return a.first < b.first; });

  EntryWriter<Json>& w = Writer<Json>();
  std::string& text = w.Text();
  text.clear();
  text += '{';
  size_t m = 0, o = 0;
  bool first = true;
  while (m < n || o < ownCount) {
    if (!first) text += ',';
    first = false;
    if (o < ownCount && (m == n || own[o].key < members[m].first)) {
      const Own& f = own[o++];
      w.Key(f.key);
      if (f.number) {
        std::array<char, 24> digits{};
        const auto end = std::to_chars(digits.data(), digits.data() + digits.size(), engine::Time::FrameCount()).ptr;
        text.append(digits.data(), static_cast<size_t>(end - digits.data()));
      } else {
        text += '"';
        text += f.text;
        text += '"';
      }
    } else {
      w.Key(members[m].first);
      if (!w.Sorted(*members[m++].second)) return false;
    }
  }
  text += '}';
  NextSlot().assign(text);
  return true;
}

void ServiceRecorder::Call(std::string_view name, nlohmann::json fields, std::string_view outcome) {
  Add("call", name, std::move(fields), outcome);
}

void ServiceRecorder::CallOrdered(std::string_view name, const nlohmann::ordered_json& fields, std::string_view outcome) {
  if (!EventLog::IsHeard() && AddWithoutTree("call", name, fields, outcome)) return;
  nlohmann::json sorted = nlohmann::json::object();
  if (fields.is_object())
    for (auto it = fields.begin(); it != fields.end(); ++it) sorted[it.key()] = nlohmann::json(it.value());
  else
    sorted = nlohmann::json(fields);
  Add("call", name, std::move(sorted), outcome);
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
    if (_slots.capacity() < kKeptEntries) {  // the ring's room, taken at once with the first entry
      _slots.reserve(kKeptEntries);
      _room.resize(kKeptEntries - _slots.size());
      for (auto& room : _room) room.reserve(kEntryRoom);
    }
    if (_room.empty()) {
      _slots.emplace_back().reserve(kEntryRoom);
    } else {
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
  if (!EventLog::IsHeard() && AddWithoutTree(kind, name, fields, outcome)) return;
  fields["kind"] = kind;
  if (!outcome.empty()) fields["outcome"] = outcome;
  // The event log stamps its own frame and time and takes the name as its event.
  EventLog::Write(_source, name, fields);
  fields["event"] = name;
  fields["frame"] = engine::Time::FrameCount();
  NextSlot() = fields.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

void ServiceRecorder::CallPlain(std::string_view name, std::span<const PlainField> fields, std::string_view outcome) {
  AddPlain("call", name, fields, outcome);
}

void ServiceRecorder::NotificationPlain(std::string_view name, std::span<const PlainField> fields) {
  AddPlain("notification", name, fields, {});
}

void ServiceRecorder::AddPlain(std::string_view kind, std::string_view name, std::span<const PlainField> fields,
                               std::string_view outcome) {
  // The recorder's own keys are set after the caller's, as Add does: a caller's field of the same
  // name (or one too many) is left to Add, whose tree gives the same text.
  std::array<PlainField, kMaxPlainFields> entry{};
  size_t n = 0;
  for (const PlainField& f : fields) {
    if (n + 4 > entry.size() || f.key == "kind" || f.key == "outcome" || f.key == "event" || f.key == "frame")
      return Add(kind, name, PlainFieldsToJson(fields), outcome);
    entry[n++] = f;
  }
  entry[n++] = {"kind", kind};
  if (!outcome.empty()) entry[n++] = {"outcome", outcome};
  EventLog::WritePlain(_source, name, std::span(entry.data(), n));
  entry[n++] = {"event", name};
  entry[n++] = {"frame", engine::Time::FrameCount()};
  std::string& slot = NextSlot();
  if (!AppendPlainObject(slot, std::span(entry.data(), n)))
    slot = PlainFieldsToJson(std::span(entry.data(), n)).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace platform
