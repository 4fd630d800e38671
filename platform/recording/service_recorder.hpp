#pragma once
// What every local backend of platform/ keeps of its traffic: one entry per call the system made and
// per notification the backend raised, each with its outcome, in the order they happened. Every entry
// also goes to the run's event log (`--events FILE`) under the backend's source name, so a person can
// read what a run sent to the outside world.
//
//   ServiceRecorder _recording{"ironsource"};
//   _recording.Call("ShowInterstitial", {{"placement", "Main"}}, "showing");
//   _recording.Notification("InterstitialAdOpened");
//
// An entry is a JSON object {"event": <name>, "kind": "call" | "notification", <fields>, "outcome": ...,
// "frame": <frame count>}, kept as its text in one of kKeptEntries slots that are reused, oldest
// first. A call in steady play (a haptic pattern) goes through CallPlain: its line and its entry are
// written straight into buffers that keep their room, so it allocates nothing. While no event line is
// heard, Call, CallOrdered and Notification write their entries the same way from the caller's tree. Credentials never enter an entry: pass them through Mask, which gives "***"
// for a value that is set and "" for one that is not.
// Main thread only.
#include <cstddef>
#include <deque>
#include <functional>
#include <initializer_list>
#include <nlohmann/json.hpp>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/events/plain_fields.hpp"

namespace platform {

class ServiceRecorder {
 public:
  static constexpr size_t kKeptEntries = 100;  // a long run keeps memory flat (an entry is about 1 KB)
  explicit ServiceRecorder(std::string source) : _source(std::move(source)) {}

  const std::string& Source() const { return _source; }

  // Records a call the system made; an empty outcome is left out.
  void Call(std::string_view name, nlohmann::json fields = nlohmann::json::object(), std::string_view outcome = {});
  // The same record and line as Call, written without a JSON tree (see PlainField).
  void CallPlain(std::string_view name, std::initializer_list<PlainField> fields, std::string_view outcome = {}) {
    CallPlain(name, std::span<const PlainField>(fields.begin(), fields.size()), outcome);
  }
  void CallPlain(std::string_view name, std::span<const PlainField> fields, std::string_view outcome = {});
  // The same as Call for fields kept in their own order (written with every object's keys sorted,
  // as Call writes them).
  void CallOrdered(std::string_view name, const nlohmann::ordered_json& fields, std::string_view outcome = {});
  // Records a notification the backend delivered to the system.
  void Notification(std::string_view name, nlohmann::json fields = nlohmann::json::object());
  // The same record and line as Notification, written without a JSON tree (see PlainField).
  void NotificationPlain(std::string_view name, std::span<const PlainField> fields);

  // The latest entries, oldest first (at most kKeptEntries; the event log keeps every one), each read
  // back from its text.
  std::vector<nlohmann::json> Entries() const;
  // Entries with this event name, in order.
  std::vector<nlohmann::json> EntriesOf(std::string_view name) const;
  int Count(std::string_view name) const;
  void Clear() {
    for (auto& slot : _slots) {  // the buffers stay for the next entries
      slot.clear();
      _room.push_back(std::move(slot));
    }
    _slots.clear();
    _oldest = 0;
  }

  // "***" for a credential that is set, "" for an empty one: what a recording may show of it.
  static std::string Mask(std::string_view secret) { return secret.empty() ? std::string() : std::string("***"); }

 private:
  void Add(std::string_view kind, std::string_view name, nlohmann::json fields, std::string_view outcome);
  void AddPlain(std::string_view kind, std::string_view name, std::span<const PlainField> fields,
                std::string_view outcome);
  // Writes the entry of `fields` and the recorder's own keys straight into the next slot, without
  // adding them to a tree: while no event line is heard, an entry costs no allocation beyond the
  // caller's fields. False (nothing written) for what it cannot write the same (see the .cpp).
  template <class Json>
  bool AddWithoutTree(std::string_view kind, std::string_view name, const Json& fields, std::string_view outcome);
  // The slot the next entry goes to: a new one until kKeptEntries are kept, then the oldest.
  std::string& NextSlot();

  std::string _source;
  std::vector<std::string> _slots;
  size_t _oldest = 0;
  // Room for the slots not yet used, made at once by the first plain call: its ring then fills
  // without an allocation.
  std::vector<std::string> _room;
};

// Appends to a backend's own record of its traffic, keeping the latest kKeptEntries as the recorder
// does, so a long run keeps memory flat.
template <class T>
void KeepLatest(std::deque<T>& record, T item) {
  record.push_back(std::move(item));
  if (record.size() > ServiceRecorder::kKeptEntries) record.pop_front();
}

}  // namespace platform
