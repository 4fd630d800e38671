/*
 * Answers the game's Facebook calls locally: the static FacebookSdk functions forward to the
 * FacebookBackend of the current world. Init checks its arguments, loads the settings and starts a
 * countdown, which Tick runs down to CompleteStart; that ends in InitComplete and the game's
 * callback, or in InitFailed. ActivateApp and LogAppEvent succeed only after a successful start
 * and otherwise throw FacebookError. Record enters calls and start results both in the service
 * recording and in the backend's own list.
 */
#include "platform/facebook/facebook_sdk.hpp"

#include "engine/assets/resources.hpp"
#include "engine/core/guard.hpp"
#include "engine/core/time.hpp"
#include "engine/log/log.hpp"
#include "platform/recording/run_overrides.hpp"
#include "platform/recording/scripted_answers.hpp"

namespace platform {
namespace {

FacebookBackend& Backend() { return FacebookBackend::Get(); }

nlohmann::ordered_json ValueJson(const FacebookValue& value) {
  return std::visit([](const auto& v) { return nlohmann::ordered_json(v); }, value);
}

}  // namespace

void FacebookSettings::Read(const engine::JsonReader& r) {
  r.Field("appId", appId);
  r.Field("clientToken", clientToken);
  r.Field("cookie", cookie);
  r.Field("logging", logging);
  r.Field("status", status);
  r.Field("xfbml", xfbml);
  r.Field("frictionlessRequests", frictionlessRequests);
  // With 2, the second Tick after Init finishes the start; with 0 it finishes inside Init.
  ReadDelayFrames(r, "startDelayFrames", startDelayFrames);
  // failStart makes the start end in InitFailed, and failAppEvents makes LogAppEvent throw once
  // the SDK has started.
  r.Field("failStart", failStart);
  r.Field("failAppEvents", failAppEvents);
}

// ---- the SDK ----

const FacebookSettings& FacebookSdk::Settings() { return Backend().Settings(); }

// Only whether an auth response was given is passed on, as asterisks or null, never its text.
void FacebookSdk::Init(const std::string& appId, const std::string& clientToken, bool cookie, bool logging, bool status,
                       bool xfbml, bool frictionlessRequests, const std::optional<std::string>& authResponse,
                       const std::string& javascriptSdkLocale, HideUnityDelegate onHideUnity,
                       InitDelegate onInitComplete) {
  (void)onHideUnity;  // the game is never hidden by this backend
  Backend().Init(appId, clientToken,
                 {{"cookie", cookie},
                  {"logging", logging},
                  {"status", status},
                  {"xfbml", xfbml},
                  {"frictionlessRequests", frictionlessRequests},
                  {"authResponse", authResponse ? nlohmann::ordered_json("***") : nlohmann::ordered_json()},
                  {"locale", javascriptSdkLocale}},
                 std::move(onInitComplete));
}

bool FacebookSdk::IsInitialized() { return Backend().IsInitialized(); }
void FacebookSdk::ActivateApp() { Backend().ActivateApp(); }
void FacebookSdk::LogAppEvent(const std::string& logEvent, std::optional<float> valueToSum,
                              const FacebookParameters& parameters) {
  Backend().LogAppEvent(logEvent, valueToSum, parameters);
}

// ---- the local backend ----

nlohmann::ordered_json FacebookCall::ToJson() const {
  nlohmann::ordered_json out{{"service", "facebook"}, {"call", call}};
  for (auto it = args.begin(); it != args.end(); ++it) out[it.key()] = it.value();
  out["outcome"] = outcome;
  out["frame"] = frame;
  return out;
}

FacebookBackend& FacebookBackend::Get() { return engine::World::Current().GetService<FacebookBackend>(); }

std::vector<FacebookCall> FacebookBackend::CallsOf(const std::string& call) const {
  std::vector<FacebookCall> out;
  for (const auto& c : _calls)
    if (c.call == call) out.push_back(c);
  return out;
}

void FacebookBackend::Record(FacebookCall call) {
  call.frame = engine::Time::FrameCount();
  nlohmann::json fields = nlohmann::json::object();
  // The recording gets a plain json object, which sorts its keys; the entry kept in _calls holds
  // the arguments in their given order.
  for (auto it = call.args.begin(); it != call.args.end(); ++it) fields[it.key()] = nlohmann::json(it.value());
  // These two come from the SDK rather than from the game, so they are recorded as notifications,
  // without the outcome.
  if (call.call == "InitComplete" || call.call == "InitFailed") _recording.Notification(call.call, std::move(fields));
  else _recording.Call(call.call, std::move(fields), call.outcome);
  KeepLatest(_calls, std::move(call));
}

// Loaded on first use and then kept. When the asset is missing this throws with _settings still
// empty, so the next call looks for it again.
const FacebookSettings& FacebookBackend::Settings() {
  if (!_settings) {
    auto loaded = engine::Resources::Load<FacebookSettings>(FacebookSettings::ResourceName);
    if (!loaded)
      throw FacebookError(std::string("Facebook: the settings asset '") + FacebookSettings::ResourceName + "' was not found");
    _settings = *loaded;
    RunOverrides::ApplyTo(kFacebookSource, *_settings);  // a scenario's answers for this run
  }
  return *_settings;
}

void FacebookBackend::Init(const std::string& appId, const std::string& clientToken, nlohmann::ordered_json options,
                           FacebookSdk::InitDelegate onInitComplete) {
  // Masked before anything else, so that the ignored call below is recorded without the raw id and
  // token as well.
  nlohmann::ordered_json args{{"appId", ServiceRecorder::Mask(appId)}, {"clientToken", ServiceRecorder::Mask(clientToken)}};
  for (auto it = options.begin(); it != options.end(); ++it) args[it.key()] = it.value();
  // Tested before the arguments, so a second Init with an empty app id is ignored and does not
  // throw.
  if (_initCalled) {
    engine::Log::Warning("Facebook: Init was already called; the second call is ignored");
    Record({"Init", std::move(args), "ignored"});
    return;
  }
  // The error names the argument, never its value.
  if (appId.empty()) throw FacebookError("Facebook: Init needs an app id (FacebookSettings field 'appId' is empty)");
  if (clientToken.empty())
    throw FacebookError("Facebook: Init needs a client token (FacebookSettings field 'clientToken' is empty)");
  // This can throw, so it comes before _initCalled is set: after a missing asset Init can be
  // called again.
  const FacebookSettings& settings = Settings();
  _initCalled = true;
  _startPending = true;
  _startFails = settings.failStart;
  _framesLeft = settings.startDelayFrames;
  _onInitComplete = std::move(onInitComplete);
  // Recorded ahead of CompleteStart, so that with no delay Init still stands before InitComplete.
  Record({"Init", std::move(args), "starting"});
  if (_framesLeft <= 0) CompleteStart();
}

void FacebookBackend::Tick() {
  if (!_startPending) return;
  if (--_framesLeft <= 0) CompleteStart();
}

void FacebookBackend::CompleteStart() {
  _startPending = false;
  if (_startFails) {
    engine::Log::Warning("Facebook: the SDK could not start");
    // The callback is not called on a failure, and _initialized stays false, so later calls are
    // refused.
    Record({"InitFailed", nlohmann::ordered_json::object(), "failed"});
    return;
  }
  // Set before the callback runs, so the callback can already call ActivateApp or LogAppEvent.
  _initialized = true;
  Record({"InitComplete", nlohmann::ordered_json::object(), "ok"});
  // Moved out first, so the callback is called once and the backend no longer holds it while it
  // runs.
  auto callback = std::move(_onInitComplete);
  _onInitComplete = nullptr;
  if (callback) engine::Guarded([&] { callback(); });
}

void FacebookBackend::ActivateApp() {
  if (!_initialized) {
    Record({"ActivateApp", nlohmann::ordered_json::object(), "refused"});
    throw FacebookError("Facebook: ActivateApp before the SDK has started");
  }
  Record({"ActivateApp", nlohmann::ordered_json::object(), "ok"});
}

void FacebookBackend::LogAppEvent(const std::string& logEvent, std::optional<float> valueToSum,
                                  const FacebookParameters& parameters) {
  nlohmann::ordered_json params = nlohmann::ordered_json::object();
  for (const auto& [key, value] : parameters) {
    // A repeated parameter throws before anything is recorded, even when the SDK has not started.
    if (params.contains(key)) throw FacebookError("Facebook: app event '" + logEvent + "' repeats the parameter '" + key + "'");
    params[key] = ValueJson(value);
  }
  nlohmann::ordered_json args{{"logEvent", logEvent},
                              {"valueToSum", valueToSum ? nlohmann::ordered_json(*valueToSum) : nlohmann::ordered_json()},
                              {"parameters", std::move(params)}};
  if (!_initialized) {
    Record({"LogAppEvent", std::move(args), "refused"});
    throw FacebookError("Facebook: LogAppEvent before the SDK has started");
  }
  // Asked after the start check, so an event sent too early is refused rather than failed.
  if (Settings().failAppEvents) {
    Record({"LogAppEvent", std::move(args), "failed"});
    throw FacebookError("Facebook: app event '" + logEvent + "' could not be logged");
  }
  Record({"LogAppEvent", std::move(args), "ok"});
}

}  // namespace platform
