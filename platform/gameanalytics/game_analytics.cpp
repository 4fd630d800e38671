/*
 * Turns each analytics call into a list of named arguments plus a validation result and hands both
 * to the current world's backend, which records the call and then drops, fails, holds or sends it.
 * Events made between Initialize and the start are held, and go out in call order when the start
 * completes. Recorded calls live in rings of reused slots that own their text, and JSON trees are
 * built from them only when somebody asks to see them or a line needs one. Initialize must succeed
 * before events count; until then they are dropped with a warning.
 */
#include "platform/gameanalytics/game_analytics.hpp"

#include <algorithm>
#include <array>
#include <string_view>

#include "engine/assets/resources.hpp"
#include "engine/core/guard.hpp"
#include "engine/core/time.hpp"
#include "engine/log/log.hpp"
#include "platform/events/event_log.hpp"
#include "platform/recording/run_overrides.hpp"

namespace platform {
namespace {

// The position in the array is the value it names. A value outside the array becomes its number,
// so a status of 7 gives "7" and an unknown value stays visible in the recording.
template <class E, size_t N>
std::string NameOf(E value, const std::array<std::string_view, N>& names) {
  const auto raw = static_cast<int32_t>(value);
  if (raw >= 0 && static_cast<size_t>(raw) < N) return std::string(names[static_cast<size_t>(raw)]);
  return std::to_string(raw);
}

std::string Masked(const std::string& credential) { return ServiceRecorder::Mask(credential); }

const char* FlowName(GAResourceFlowType flow) {
  switch (flow) {
    case GAResourceFlowType::Source: return "Source";
    case GAResourceFlowType::Sink: return "Sink";
    default: return "Undefined";
  }
}

GameAnalyticsBackend& Backend() { return GameAnalyticsBackend::Get(); }

// Text is copied into the tree, so the result doesn't depend on the buffer the field points to.
nlohmann::ordered_json ValueJson(const PlainField& f) {
  switch (f.kind) {
    case PlainField::Kind::Text: return std::string(f.text);
    case PlainField::Kind::Integer: return f.integer;
    case PlainField::Kind::Real: return f.real;
    case PlainField::Kind::Boolean: return f.boolean;
    case PlainField::Kind::Null: return nullptr;
    case PlainField::Kind::Object: break;  // not an argument's kind
  }
  return nullptr;
}

// The arguments as the tree the recorder and the event log take, in call order.
nlohmann::ordered_json ArgsJson(std::span<const GAArg> args) {
  nlohmann::ordered_json out = nlohmann::ordered_json::object();
  for (const GAArg& arg : args) {
    // The reference is used only within this pass: ordered_json keeps its members in a vector, so
    // adding the next key may move them. A repeated key would overwrite the earlier value in its
    // earlier place.
    auto& slot = out[std::string(arg.value.key)];
    if (arg.fields == nullptr) {
      slot = ValueJson(arg.value);
      continue;
    }
    slot = nlohmann::ordered_json::object();
    for (const auto& [key, value] : *arg.fields) slot[key] = value;
  }
  return out;
}

// A progression event: its status and parts, a score when given, its fields and mergeFields.
void SendProgressionEvent(GAProgressionStatus status, const std::string& progression01, const std::string& progression02,
                          const std::string& progression03, const GAArg* score, const std::optional<GAFields>& fields,
                          bool mergeFields) {
  // A named local keeps the text alive until Event has returned.
  const std::string statusName = GAEnumName(status);
  // Four arguments are fixed and up to three follow, so seven slots are enough: n ends at 6
  // without a score and at 7 with one. The span passed on covers just the first n.
  std::array<GAArg, 7> args{{{"progressionStatus", statusName},
                             {"progression01", progression01},
                             {"progression02", progression02},
                             {"progression03", progression03}}};
  size_t n = 4;
  if (score != nullptr) args[n++] = *score;
  args[n++] = GAArg("fields", fields);
  args[n++] = GAArg("mergeFields", mergeFields);
  Backend().Event("AddProgressionEvent", std::span<const GAArg>(args.data(), n),
                  GAValidateProgressionEvent(status, progression01, progression02, progression03));
}

// An ad event: its four arguments, a duration or reason when given, its fields and mergeFields.
void SendAdEvent(GAAdAction action, GAAdType type, const std::string& sdkName, const std::string& placement,
                 const GAArg* extra, const std::optional<GAFields>& fields, bool mergeFields) {
  const std::string actionName = GAEnumName(action), typeName = GAEnumName(type);
  std::array<GAArg, 7> args{{{"adAction", actionName},
                             {"adType", typeName},
                             {"adSdkName", sdkName},
                             {"adPlacement", placement}}};
  size_t n = 4;
  if (extra != nullptr) args[n++] = *extra;
  args[n++] = GAArg("fields", fields);
  args[n++] = GAArg("mergeFields", mergeFields);
  // No validation result is passed for an ad event, unlike a progression event.
  Backend().Event("AddAdEvent", std::span<const GAArg>(args.data(), n));
}

}  // namespace

std::string GAEnumName(GAProgressionStatus value) {
  return NameOf(value, std::array<std::string_view, 4>{"Undefined", "Start", "Complete", "Fail"});
}
std::string GAEnumName(GAAdAction value) {
  return NameOf(value, std::array<std::string_view, 7>{"Undefined", "Clicked", "Show", "FailedShow", "RewardReceived",
                                                        "Request", "Loaded"});
}
std::string GAEnumName(GAAdType value) {
  return NameOf(value, std::array<std::string_view, 7>{"Undefined", "Video", "RewardedVideo", "Playable", "Interstitial",
                                                        "OfferWall", "Banner"});
}
std::string GAEnumName(GAAdError value) {
  return NameOf(value, std::array<std::string_view, 7>{"Undefined", "Unknown", "Offline", "NoFill", "InternalError",
                                                        "InvalidRequest", "UnableToPrecache"});
}
std::string GAEnumName(GAErrorSeverity value) {
  return NameOf(value, std::array<std::string_view, 6>{"Undefined", "Debug", "Info", "Warning", "Error", "Critical"});
}

// ---- settings ----

void GameAnalyticsSettings::Read(const engine::JsonReader& r) {
  r.Field("gameKey", gameKey);
  r.Field("secretKey", secretKey);
  r.Field("startDelayFrames", startDelayFrames);
  // Zero is allowed and makes Initialize start the service within the call.
  if (startDelayFrames < 0) r.Member("startDelayFrames").Fail("must be 0 or more");
  r.Field("failStart", failStart);
  r.Field("failAllEvents", failAllEvents);
  r.Field("failEventNumbers", failEventNumbers);
  r.Field("resourceCurrencies", resourceCurrencies);
  r.Field("resourceItemTypes", resourceItemTypes);
}

// ---- the SDK ----

void GameAnalytics::Initialize() { Backend().Initialize(); }
// True once the start has completed, not as soon as Initialize was called. With startDelayFrames 2
// it turns true in the second tick after Initialize.
bool GameAnalytics::IsInitialized() { return Backend().IsStarted(); }

// The null score leaves the "score" key out of the entry; the overload with a score writes it even
// when it is 0.
void GameAnalytics::AddProgressionEvent(GAProgressionStatus status, const std::string& progression01,
                                        const std::string& progression02, const std::string& progression03,
                                        const std::optional<GAFields>& fields, bool mergeFields) {
  SendProgressionEvent(status, progression01, progression02, progression03, nullptr, fields, mergeFields);
}

void GameAnalytics::AddProgressionEvent(GAProgressionStatus status, const std::string& progression01,
                                        const std::string& progression02, const std::string& progression03,
                                        int32_t score, const std::optional<GAFields>& fields, bool mergeFields) {
  const GAArg scoreArg("score", score);
  SendProgressionEvent(status, progression01, progression02, progression03, &scoreArg, fields, mergeFields);
}

void GameAnalytics::AddAdEvent(GAAdAction action, GAAdType type, const std::string& sdkName, const std::string& placement,
                               const std::optional<GAFields>& fields, bool mergeFields) {
  SendAdEvent(action, type, sdkName, placement, nullptr, fields, mergeFields);
}

void GameAnalytics::AddAdEvent(GAAdAction action, GAAdType type, const std::string& sdkName, const std::string& placement,
                               int64_t duration, const std::optional<GAFields>& fields, bool mergeFields) {
  const GAArg extra("duration", duration);
  SendAdEvent(action, type, sdkName, placement, &extra, fields, mergeFields);
}

void GameAnalytics::AddAdEvent(GAAdAction action, GAAdType type, const std::string& sdkName, const std::string& placement,
                               GAAdError noAdReason, const std::optional<GAFields>& fields, bool mergeFields) {
  // The reason is recorded by name, under its own key, in the place where the other overload puts
  // the duration.
  const std::string reason = GAEnumName(noAdReason);
  const GAArg extra("noAdReason", reason);
  SendAdEvent(action, type, sdkName, placement, &extra, fields, mergeFields);
}

void GameAnalytics::AddErrorEvent(GAErrorSeverity severity, const std::optional<std::string>& message,
                                  const std::optional<GAFields>& fields, bool mergeFields) {
  const std::string severityName = GAEnumName(severity);
  // An absent message is recorded as null rather than left out, which keeps it distinct from an
  // empty one.
  Backend().Event("AddErrorEvent", {{"severity", severityName},
                                    message ? GAArg("message", *message) : GAArg("message", nullptr),
                                    {"fields", fields},
                                    {"mergeFields", mergeFields}});
}

void GameAnalytics::AddDesignEvent(const std::string& eventId) {
  Backend().Event("AddDesignEvent", {{"eventId", eventId}}, GAValidateDesignEvent(eventId));
}

// Only the id is validated; the value is recorded as given.
void GameAnalytics::AddDesignEvent(const std::string& eventId, float value) {
  Backend().Event("AddDesignEvent", {{"eventId", eventId}, {"value", value}}, GAValidateDesignEvent(eventId));
}

void GameAnalytics::AddBusinessEvent(const std::string& currency, int32_t amount, const std::string& itemType,
                                     const std::string& itemId, const std::string& cartType) {
  Backend().Event("AddBusinessEvent",
                  {{"currency", currency}, {"amount", amount}, {"itemType", itemType}, {"itemId", itemId},
                   {"cartType", cartType}},
                  GAValidateBusinessEvent(currency, amount, itemType, itemId, cartType));
}

void GameAnalytics::AddResourceEvent(GAResourceFlowType flowType, const std::string& currency, float amount,
                                     const std::string& itemType, const std::string& itemId) {
  // The lists of accepted currencies and item types come from the settings, so this check depends
  // on the backend's state. Before Initialize its result has no effect, because Event drops the
  // call before looking at it.
  const auto& settings = Backend().Settings();
  Backend().Event("AddResourceEvent",
                  {{"flowType", FlowName(flowType)}, {"currency", currency}, {"amount", amount},
                   {"itemType", itemType}, {"itemId", itemId}},
                  GAValidateResourceEvent(flowType, currency, amount, itemType, itemId, settings.resourceCurrencies,
                                          settings.resourceItemTypes));
}

// ---- kept calls ----

namespace {
constexpr size_t kKeptTextRoom = 192;  // an ad event's keys and texts with its fields
// The longest call here is a progression or ad event with 7 arguments; a refused progression event
// gains an "invalid" argument, which makes 8. These sizes are reserved room, not limits: the
// buffers grow when a call needs more.
constexpr size_t kKeptArgRoom = 8;
constexpr size_t kKeptFieldRoom = 8;
}  // namespace

void GAKeptCall::Reserve() {
  _call.reserve(32);
  _text.reserve(kKeptTextRoom);
  _args.reserve(kKeptArgRoom);
  _fields.reserve(kKeptFieldRoom);
}

// Appends the text to the shared buffer and returns its offset and length, not a pointer, because
// the buffer may move as it grows and the whole entry may be copied. After a clear, keeping
// "score" and then "fields" gives {0, 5} and {5, 6}.
GAKeptCall::Piece GAKeptCall::Keep(std::string_view text) {
  const Piece piece{static_cast<uint32_t>(_text.size()), static_cast<uint32_t>(text.size())};
  _text += text;
  return piece;
}

// Overwrites whatever the slot held before, reusing its buffers. The arguments must not refer to
// this slot's own text, which is cleared before they are read.
void GAKeptCall::Assign(std::string_view call, std::span<const GAArg> args, std::string_view outcome, int frame) {
  _call = call;
  _outcome = outcome;
  _frame = frame;
  _text.clear();
  _args.clear();
  _fields.clear();
  for (const GAArg& arg : args) {
    Arg& kept = _args.emplace_back();
    kept.key = Keep(arg.value.key);
    kept.value = arg.value;
    // The copied value keeps its kind and number, but its key and text are emptied, since the
    // caller's strings may be gone by the time the entry is read. Tree puts them back from the
    // pieces.
    kept.value.key = {};
    kept.value.text = {};
    if (arg.value.kind == PlainField::Kind::Text) kept.text = Keep(arg.value.text);
    if (arg.fields == nullptr) continue;
    kept.isFields = true;
    // Custom fields of all arguments share one vector, and each argument remembers its own range
    // in it.
    kept.firstField = static_cast<uint32_t>(_fields.size());
    kept.fieldCount = static_cast<uint32_t>(arg.fields->size());
    // The two Keep calls may run in either order; that does no harm, as each piece carries its own
    // offset.
    for (const auto& [key, value] : *arg.fields) _fields.emplace_back(Keep(key), Keep(value));
  }
}

GameAnalyticsCall GAKeptCall::Tree() const {
  GameAnalyticsCall out{_call, nlohmann::ordered_json::object(), _outcome, _frame};
  for (const Arg& arg : _args) {
    auto& slot = out.args[std::string(View(arg.key))];
    if (!arg.isFields) {
      // Works on a copy, so the stored value never points into the buffer and the entry can still
      // be copied freely.
      PlainField value = arg.value;
      value.text = View(arg.text);
      slot = ValueJson(value);
      continue;
    }
    slot = nlohmann::ordered_json::object();
    for (uint32_t i = 0; i < arg.fieldCount; ++i) {
      const auto& [key, value] = _fields[arg.firstField + i];
      slot[std::string(View(key))] = std::string(View(value));
    }
  }
  return out;
}

// All slots are created and given their room up front, so recording a call of usual size can reuse
// them.
GAKeptCalls::GAKeptCalls() : _slots(ServiceRecorder::kKeptEntries) {
  for (auto& slot : _slots) slot.Reserve();
}

// Hands out unused slots first, then the oldest one. With 3 slots, the fourth call gets slot 0 and
// moves _oldest to 1. The slot still holds its old content, so the caller must overwrite it, and a
// reference to it is good only until the ring comes round again.
GAKeptCall& GAKeptCalls::Next() {
  if (_count < _slots.size()) return _slots[_count++];
  GAKeptCall& slot = _slots[_oldest];
  _oldest = (_oldest + 1) % _slots.size();
  return slot;
}

// ---- the local backend ----

nlohmann::ordered_json GameAnalyticsCall::ToJson() const {
  nlohmann::ordered_json out{{"service", "gameanalytics"}, {"call", call}};
  for (auto it = args.begin(); it != args.end(); ++it) out[it.key()] = it.value();
  out["outcome"] = outcome;
  out["frame"] = frame;
  return out;
}

GameAnalyticsBackend& GameAnalyticsBackend::Get() { return engine::World::Current().GetService<GameAnalyticsBackend>(); }

// Builds the trees on the first request only. From then on the flag tells Record and KeepSent to
// append each new entry, so the same deque stays current; a run that never looks pays for no trees
// here.
const std::deque<GameAnalyticsCall>& GameAnalyticsBackend::View(const GAKeptCalls& kept,
                                                                std::deque<GameAnalyticsCall>& view, bool& viewed) {
  if (!viewed) {
    for (size_t i = 0; i < kept.Size(); ++i) view.push_back(kept[i].Tree());
    viewed = true;
  }
  return view;
}

const GAKeptCall& GameAnalyticsBackend::Record(std::string_view call, std::span<const GAArg> args,
                                                std::string_view outcome) {
  // The entry without a tree while no event line is heard; a line heard, or an entry the plain
  // writer declines, goes through the tree.
  std::array<PlainField, kMaxPlainFields> fields{};
  // One array serves because the calls made here carry at most one argument with custom fields. A
  // second would overwrite the members that the first one's span still points to.
  std::array<PlainField, kMaxPlainFields> members{};
  bool plain = !EventLog::IsHeard() && args.size() < fields.size();
  for (size_t i = 0; plain && i < args.size(); ++i) {
    fields[i] = args[i].value;
    if (args[i].fields == nullptr) continue;
    const GAFields& custom = *args[i].fields;
    // More custom fields than the array holds sends the whole call through the tree, so none is
    // cut off.
    if (custom.size() > members.size()) {
      plain = false;
      break;
    }
    for (size_t m = 0; m < custom.size(); ++m) members[m] = PlainField(custom[m].first, custom[m].second);
    fields[i] = PlainField(args[i].value.key, std::span<const PlainField>(members.data(), custom.size()));
  }
  // The spans point into the local arrays, which live until this call returns.
  if (plain) _recording.CallPlain(call, std::span<const PlainField>(fields.data(), args.size()), outcome);
  else _recording.CallOrdered(call, ArgsJson(args), outcome);

  GAKeptCall& kept = _calls.Next();
  kept.Assign(call, args, outcome, engine::Time::FrameCount());
  // Before the first view there is nothing to keep in step; View will build this entry from the
  // ring.
  if (_callsViewed) KeepLatest(_callsView, kept.Tree());
  return kept;
}

// Copies the entry and changes the outcome of the copy alone. A held event therefore stays "held"
// in the list of calls and appears as "sent" here, still with the frame in which it was made.
void GameAnalyticsBackend::KeepSent(const GAKeptCall& call) {
  GAKeptCall& kept = _sent.Next();
  kept = call;
  kept.SetOutcome("sent");
  if (_sentViewed) KeepLatest(_sentView, kept.Tree());
}

void GameAnalyticsBackend::Initialize() {
  // The flag is set only after all checks have passed, so an Initialize that threw may be called
  // again.
  if (_initializeCalled) {
    engine::Log::Warning("GameAnalytics: Initialize was already called; the second call is ignored");
    Record("Initialize", {}, "ignored");
    return;
  }
  auto* component = _world.FindFirstObjectOfType<GameAnalytics>();
  if (component == nullptr)
    throw GameAnalyticsError("GameAnalytics: no active GameAnalytics component in the loaded scenes; add one before Initialize");

  GameAnalyticsSettings settings;
  std::string source;
  // Configured settings replace the asset entirely, and the run's overrides are not applied to
  // them.
  if (_configured) {
    settings = *_configured;
    source = "configured settings";
  } else {
    auto loaded = engine::Resources::Load<GameAnalyticsSettings>(component->settingsResource);
    if (!loaded)
      throw GameAnalyticsError("GameAnalytics: the settings asset '" + component->settingsResource + "' was not found");
    // A copy, so the overrides change this run's settings and not the loaded asset.
    settings = *loaded;
    RunOverrides::ApplyTo(kGameAnalyticsSource, settings);  // a scenario's answers for this run
    source = component->settingsResource + ".json";
  }
  // The error names the field, never its value.
  if (settings.gameKey.empty()) throw engine::AssetFormatError(source, "gameKey", "the game key is empty");
  if (settings.secretKey.empty()) throw engine::AssetFormatError(source, "secretKey", "the secret key is empty");

  // Masked before the argument list is built, so that neither credential reaches Record.
  const std::string gameKey = Masked(settings.gameKey), secretKey = Masked(settings.secretKey);
  const std::array<GAArg, 3> args{{{"object", component->GetGameObject().Name()},
                                   {"gameKey", gameKey},
                                   {"secretKey", secretKey}}};
  // Recorded before the throw, so the failed attempt is visible. The backend stays uninitialized,
  // and events that follow are dropped.
  if (settings.failStart) {
    Record("Initialize", args, "failed");
    throw GameAnalyticsError("GameAnalytics: the service could not be started");
  }
  _settings = std::move(settings);
  _initializeCalled = true;
  _framesLeft = _settings.startDelayFrames;
  // Recorded before Start, which puts the Initialize entry ahead of SessionStarted even when the
  // delay is 0.
  Record("Initialize", args, _framesLeft <= 0 ? "started" : "starting");
  if (_framesLeft <= 0) Start();
}

// The order of the tests matters: a call before Initialize is dropped whatever its arguments, a
// refused event uses up no event number, and only an accepted one can meet a scripted failure.
void GameAnalyticsBackend::Event(std::string_view call, std::span<const GAArg> args, const GAValidation& validation) {
  if (!_initializeCalled) {
    engine::Log::Warning("GameAnalytics: " + std::string(call) + " before Initialize; the event is dropped");
    Record(call, args, "dropped");
    return;
  }
  if (!validation.Ok()) {
    // The service refuses such an event; so does the backend, in the open.
    ++_invalidEvents;
    engine::Log::Warning("GameAnalytics: " + std::string(call) + " dropped: " + validation.rule + " (got \"" +
                         validation.value + "\")");
    // The caller's arguments are read-only, so the broken rule is added to a copy, under the key
    // "invalid".
    std::vector<GAArg> marked(args.begin(), args.end());
    marked.emplace_back("invalid", validation.rule);
    Record(call, marked, "invalid");
    return;
  }
  // Numbers start at 1 and count only valid events after Initialize. With failEventNumbers {2} and
  // the calls valid, invalid, valid, the third call gets number 2 and throws.
  const int number = ++_eventNumber;
  const bool fail = _settings.failAllEvents || std::find(_settings.failEventNumbers.begin(),
                                                         _settings.failEventNumbers.end(), number) !=
                                                   _settings.failEventNumbers.end();
  if (fail) {
    Record(call, args, "failed");
    throw GameAnalyticsError("GameAnalytics: " + std::string(call) + " failed (event call " + std::to_string(number) +
                             ")");
  }
  // The reference points into the ring, so it is used at once. Holding an event stores a copy,
  // which survives even if the ring reuses the slot before the start.
  const GAKeptCall& kept = Record(call, args, _started ? "sent" : "held");
  if (_started) KeepSent(kept);
  else _held.push_back(kept);
}

void GameAnalyticsBackend::Tick() {
  if (!_initializeCalled || _started) return;
  // With a delay of 2, the first tick leaves 1 and the second reaches 0 and starts.
  if (--_framesLeft <= 0) Start();
}

// The flag is set first and the held events are sent and cleared before Started is invoked. An
// event made by a Started handler is thus sent at once, after the held ones, and is not added to
// the list. The notification must come before the clear to report the right count.
void GameAnalyticsBackend::Start() {
  _started = true;
  // The log shows when the held events went out: their own lines say "held".
  _recording.Notification("SessionStarted", {{"heldEventsSent", _held.size()}});
  for (const auto& held : _held) KeepSent(held);
  _held.clear();
  Started.Invoke();
}

}  // namespace platform
