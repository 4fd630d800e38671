#include "platform/gameanalytics/game_analytics.hpp"

#include <algorithm>
#include <array>
#include <string_view>

#include "engine/assets/resources.hpp"
#include "engine/core/guard.hpp"
#include "engine/core/time.hpp"
#include "engine/log/log.hpp"
#include "platform/recording/run_overrides.hpp"

namespace platform {
namespace {

template <class E, size_t N>
std::string NameOf(E value, const std::array<std::string_view, N>& names) {
  const auto raw = static_cast<int32_t>(value);
  if (raw >= 0 && static_cast<size_t>(raw) < N) return std::string(names[static_cast<size_t>(raw)]);
  return std::to_string(raw);
}

nlohmann::ordered_json FieldsJson(const std::optional<GAFields>& fields) {
  if (!fields) return nullptr;
  nlohmann::ordered_json out = nlohmann::ordered_json::object();
  out.get_ref<nlohmann::ordered_json::object_t&>().reserve(fields->size());  // one list, not one per growth
  for (const auto& [key, value] : *fields) out[key] = value;
  return out;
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

// Built member by member: an initializer list would copy every value once more.
nlohmann::ordered_json AdArgs(GAAdAction action, GAAdType type, const std::string& sdkName, const std::string& placement) {
  nlohmann::ordered_json args = nlohmann::ordered_json::object();
  args.get_ref<nlohmann::ordered_json::object_t&>().reserve(7);  // these, a duration or reason, fields, mergeFields
  args["adAction"] = GAEnumName(action);
  args["adType"] = GAEnumName(type);
  args["adSdkName"] = sdkName;
  args["adPlacement"] = placement;
  return args;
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
  if (startDelayFrames < 0) r.Member("startDelayFrames").Fail("must be 0 or more");
  r.Field("failStart", failStart);
  r.Field("failAllEvents", failAllEvents);
  r.Field("failEventNumbers", failEventNumbers);
  r.Field("resourceCurrencies", resourceCurrencies);
  r.Field("resourceItemTypes", resourceItemTypes);
}

// ---- the SDK ----

void GameAnalytics::Initialize() { Backend().Initialize(); }
bool GameAnalytics::IsInitialized() { return Backend().IsStarted(); }

void GameAnalytics::AddProgressionEvent(GAProgressionStatus status, const std::string& progression01,
                                        const std::string& progression02, const std::string& progression03,
                                        const std::optional<GAFields>& fields, bool mergeFields) {
  Backend().Event("AddProgressionEvent", {{"progressionStatus", GAEnumName(status)},
                                          {"progression01", progression01},
                                          {"progression02", progression02},
                                          {"progression03", progression03},
                                          {"fields", FieldsJson(fields)},
                                          {"mergeFields", mergeFields}},
                  GAValidateProgressionEvent(status, progression01, progression02, progression03));
}

void GameAnalytics::AddProgressionEvent(GAProgressionStatus status, const std::string& progression01,
                                        const std::string& progression02, const std::string& progression03,
                                        int32_t score, const std::optional<GAFields>& fields, bool mergeFields) {
  Backend().Event("AddProgressionEvent", {{"progressionStatus", GAEnumName(status)},
                                          {"progression01", progression01},
                                          {"progression02", progression02},
                                          {"progression03", progression03},
                                          {"score", score},
                                          {"fields", FieldsJson(fields)},
                                          {"mergeFields", mergeFields}},
                  GAValidateProgressionEvent(status, progression01, progression02, progression03));
}

void GameAnalytics::AddAdEvent(GAAdAction action, GAAdType type, const std::string& sdkName, const std::string& placement,
                               const std::optional<GAFields>& fields, bool mergeFields) {
  auto args = AdArgs(action, type, sdkName, placement);
  args["fields"] = FieldsJson(fields);
  args["mergeFields"] = mergeFields;
  Backend().Event("AddAdEvent", std::move(args));
}

void GameAnalytics::AddAdEvent(GAAdAction action, GAAdType type, const std::string& sdkName, const std::string& placement,
                               int64_t duration, const std::optional<GAFields>& fields, bool mergeFields) {
  auto args = AdArgs(action, type, sdkName, placement);
  args["duration"] = duration;
  args["fields"] = FieldsJson(fields);
  args["mergeFields"] = mergeFields;
  Backend().Event("AddAdEvent", std::move(args));
}

void GameAnalytics::AddAdEvent(GAAdAction action, GAAdType type, const std::string& sdkName, const std::string& placement,
                               GAAdError noAdReason, const std::optional<GAFields>& fields, bool mergeFields) {
  auto args = AdArgs(action, type, sdkName, placement);
  args["noAdReason"] = GAEnumName(noAdReason);
  args["fields"] = FieldsJson(fields);
  args["mergeFields"] = mergeFields;
  Backend().Event("AddAdEvent", std::move(args));
}

void GameAnalytics::AddErrorEvent(GAErrorSeverity severity, const std::optional<std::string>& message,
                                  const std::optional<GAFields>& fields, bool mergeFields) {
  Backend().Event("AddErrorEvent", {{"severity", GAEnumName(severity)},
                                    {"message", message ? nlohmann::ordered_json(*message) : nlohmann::ordered_json()},
                                    {"fields", FieldsJson(fields)},
                                    {"mergeFields", mergeFields}});
}

void GameAnalytics::AddDesignEvent(const std::string& eventId) {
  Backend().Event("AddDesignEvent", {{"eventId", eventId}}, GAValidateDesignEvent(eventId));
}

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
  const auto& settings = Backend().Settings();
  Backend().Event("AddResourceEvent",
                  {{"flowType", FlowName(flowType)}, {"currency", currency}, {"amount", amount},
                   {"itemType", itemType}, {"itemId", itemId}},
                  GAValidateResourceEvent(flowType, currency, amount, itemType, itemId, settings.resourceCurrencies,
                                          settings.resourceItemTypes));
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

void GameAnalyticsBackend::Record(GameAnalyticsCall call) {
  call.frame = engine::Time::FrameCount();
  _recording.CallOrdered(call.call, call.args, call.outcome);
  KeepLatest(_calls, std::move(call));
}

void GameAnalyticsBackend::Initialize() {
  if (_initializeCalled) {
    engine::Log::Warning("GameAnalytics: Initialize was already called; the second call is ignored");
    Record({"Initialize", nlohmann::ordered_json::object(), "ignored"});
    return;
  }
  auto* component = _world.FindFirstObjectOfType<GameAnalytics>();
  if (component == nullptr)
    throw GameAnalyticsError("GameAnalytics: no active GameAnalytics component in the loaded scenes; add one before Initialize");

  GameAnalyticsSettings settings;
  std::string source;
  if (_configured) {
    settings = *_configured;
    source = "configured settings";
  } else {
    auto loaded = engine::Resources::Load<GameAnalyticsSettings>(component->settingsResource);
    if (!loaded)
      throw GameAnalyticsError("GameAnalytics: the settings asset '" + component->settingsResource + "' was not found");
    settings = *loaded;
    RunOverrides::ApplyTo(kGameAnalyticsSource, settings);  // a scenario's answers for this run
    source = component->settingsResource + ".json";
  }
  // The error names the field, never its value.
  if (settings.gameKey.empty()) throw engine::AssetFormatError(source, "gameKey", "the game key is empty");
  if (settings.secretKey.empty()) throw engine::AssetFormatError(source, "secretKey", "the secret key is empty");

  nlohmann::ordered_json args{{"object", component->GetGameObject().Name()},
                              {"gameKey", Masked(settings.gameKey)},
                              {"secretKey", Masked(settings.secretKey)}};
  if (settings.failStart) {
    Record({"Initialize", std::move(args), "failed"});
    throw GameAnalyticsError("GameAnalytics: the service could not be started");
  }
  _settings = std::move(settings);
  _initializeCalled = true;
  _framesLeft = _settings.startDelayFrames;
  Record({"Initialize", std::move(args), _framesLeft <= 0 ? "started" : "starting"});
  if (_framesLeft <= 0) Start();
}

void GameAnalyticsBackend::Event(std::string call, nlohmann::ordered_json args, const GAValidation& validation) {
  if (!_initializeCalled) {
    engine::Log::Warning("GameAnalytics: " + call + " before Initialize; the event is dropped");
    Record({std::move(call), std::move(args), "dropped"});
    return;
  }
  if (!validation.Ok()) {
    // The service refuses such an event; so does the backend, in the open.
    ++_invalidEvents;
    engine::Log::Warning("GameAnalytics: " + call + " dropped: " + validation.rule + " (got \"" + validation.value + "\")");
    args["invalid"] = validation.rule;
    Record({std::move(call), std::move(args), "invalid"});
    return;
  }
  const int number = ++_eventNumber;
  const bool fail = _settings.failAllEvents || std::find(_settings.failEventNumbers.begin(),
                                                         _settings.failEventNumbers.end(), number) !=
                                                   _settings.failEventNumbers.end();
  if (fail) {
    Record({call, std::move(args), "failed"});
    throw GameAnalyticsError("GameAnalytics: " + call + " failed (event call " + std::to_string(number) + ")");
  }
  GameAnalyticsCall recorded{std::move(call), std::move(args), _started ? "sent" : "held"};
  Record(recorded);
  recorded.frame = engine::Time::FrameCount();
  if (_started) KeepLatest(_sent, std::move(recorded));
  else _held.push_back(std::move(recorded));
}

void GameAnalyticsBackend::Tick() {
  if (!_initializeCalled || _started) return;
  if (--_framesLeft <= 0) Start();
}

void GameAnalyticsBackend::Start() {
  _started = true;
  // The log shows when the held events went out: their own lines say "held".
  _recording.Notification("SessionStarted", {{"heldEventsSent", _held.size()}});
  for (auto& held : _held) {
    held.outcome = "sent";
    KeepLatest(_sent, std::move(held));
  }
  _held.clear();
  Started.Invoke();
}

}  // namespace platform
