/*
 * Plays both the remote-configuration server and the client's fetched copy of it. The server side
 * is _settings->values; the client side is _appConfig, which changes when a fetch succeeds.
 * FetchConfigsAsync checks the preconditions and queues a Pending entry, Tick counts the entries
 * down, and AnswerDue passes the due ones to Answer in request order. Settings are gathered on
 * first use, so code that touches _settings directly depends on Settings or Configure having run.
 */
#include "platform/services/remote_config_backend.hpp"

#include <stdexcept>
#include <utility>

#include "engine/assets/resources.hpp"
#include "engine/core/guard.hpp"
#include "engine/core/time.hpp"
#include "platform/recording/run_overrides.hpp"
#include "platform/recording/scripted_answers.hpp"
#include "platform/services/authentication_service.hpp"

namespace platform {
namespace {

// A JSON object member read as it is; fails naming the field when it is not an object.
nlohmann::json ReadObject(const engine::JsonReader& r, std::string_view key) {
  engine::JsonReader member = r.Member(key);
  if (!member.Value().is_object()) member.FailExpected("object");
  CheckRemoteValues(member);
  return member.Value();
}

}  // namespace

// Covers values from a settings section, a scripted fetch and a remote-configuration file.
// SetServerValue and Configure do not pass through here. Keys other than the cooldown are accepted
// as they are.
void CheckRemoteValues(const engine::JsonReader& values) {
  // The interstitial cooldown, in seconds: 0 turns pacing off, below 0 has no meaning.
  if (values.Has(kCooldownAdsShowKey)) {
    const engine::JsonReader cooldown = values.Member(kCooldownAdsShowKey);
    // The type is tested first because get<double> throws the JSON library's own error for text
    // such as "30", without naming the file or field.
    if (!cooldown.Value().is_number()) cooldown.FailExpected("number");
    // 0 and 2.5 pass and -1 fails; the negated comparison would also catch a NaN.
    if (!(cooldown.Value().get<double>() >= 0)) cooldown.Fail("must be 0 or more (seconds)");
  }
}

// ---- settings ----

void ScriptedFetch::Read(const engine::JsonReader& r) {
  ReadDelayFrames(r, "delayFrames", delayFrames);
  r.Field("fail", fail);
  r.Field("failMessage", failMessage);
  // Left empty when absent, which keeps the server's values. An explicit {} is different: it
  // empties them.
  if (r.Has("values")) values = ReadObject(r, "values");
}

void RemoteConfigSettings::Read(const engine::JsonReader& r) {
  r.Field("environmentId", environmentId);
  ReadDelayFrames(r, "delayFrames", delayFrames);
  r.Field("fail", fail);
  r.Field("failMessage", failMessage);
  r.Field("requireSignIn", requireSignIn);
  if (r.Has("values")) values = ReadObject(r, "values");
  r.Field("script", script);
}

// ---- RemoteConfigService ----

RemoteConfigBackend& RemoteConfigBackend::Get() {
  return LocalBackendOf<RemoteConfigBackend, RemoteConfigService>("remote configuration");
}

void RemoteConfigBackend::Configure(RemoteConfigSettings settings) {
  if (!settings.values.is_object()) throw std::invalid_argument("remote config values must be a JSON object");
  _settings = std::move(settings);
}

const RemoteConfigSettings& RemoteConfigBackend::Settings() {
  if (_settings) return *_settings;
  RemoteConfigSettings settings;
  // The build's defaults; a file that does not fit names its file and field, and the run goes on
  // without remote values.
  engine::Guarded([&] {
    // The asset is copied, so later changes to the server's values do not alter the loaded asset.
    // If loading throws, the built-in defaults stay and the overrides below still apply.
    if (auto asset = engine::Resources::Load<RemoteConfigSettings>(RemoteConfigSettings::ResourceName))
      settings = *asset;
  });
  // The app checked these before the run started.
  RunOverrides::ApplyTo(kRemoteConfigSource, settings);
  // Replaces the whole object and does not merge. With {"CooldownAdsShow": 30, "vexo.ABGroup":
  // "A"} in the asset and {"CooldownAdsShow": 10} in the file, the server has no "vexo.ABGroup".
  if (const auto* file = RunOverrides::Find(kRemoteConfigValuesSource)) settings.values = file->value;
  _settings = std::move(settings);
  return *_settings;
}

void RemoteConfigBackend::SetServerValue(const std::string& key, nlohmann::json value) {
  // Called for its side effect: it fills _settings, which the next lines dereference.
  Settings();
  if (value.is_null()) _settings->values.erase(key);
  else _settings->values[key] = std::move(value);
}

std::shared_ptr<FetchOperation> RemoteConfigBackend::FetchConfigsAsync(nlohmann::json userAttributes,
                                                                       nlohmann::json appAttributes) {
  if (!userAttributes.is_object() || !appAttributes.is_object())
    throw std::invalid_argument("fetch attributes are JSON objects");
  const RemoteConfigSettings& settings = Settings();
  // Kept before the preconditions are checked, so Requests also shows refused fetches.
  KeepLatest(_requests, FetchRequest{userAttributes, appAttributes, settings.environmentId, engine::Time::FrameCount()});
  nlohmann::json request{{"environmentId", settings.environmentId},
                         {"userAttributes", userAttributes},
                         {"appAttributes", appAttributes}};

  auto op = std::make_shared<FetchOperation>();
  auto* core = _world.TryGetService<OnlineServices>();
  const char* refusal = nullptr;
  if (core == nullptr || core->State() != ServicesState::Initialized)
    refusal = "the online services must be initialized before fetching remote configuration";
  else if (settings.requireSignIn) {
    // TryGet does not create a service just for this check; having none counts as not signed in.
    auto* auth = AuthenticationService::TryGet();
    if (auth == nullptr || !auth->IsSignedIn()) refusal = "a player must be signed in before fetching remote configuration";
  }
  if (refusal != nullptr) {
    _recording.Call("FetchConfigs", std::move(request), std::string("refused: ") + refusal);
    // A refusal settles at once: it uses up no scripted answer and does not raise FetchCompleted.
    // The response is set before Fail, so code that reacts to the failure can read it.
    op->SetResponse({ConfigRequestStatus::Failed, _everFetched ? ConfigOrigin::Cached : ConfigOrigin::Default, refusal});
    op->Fail(std::make_exception_ptr(ServicesInitializationError(refusal)));
    return op;
  }

  _recording.Call("FetchConfigs", std::move(request), "fetching");
  // Delay and failure are fixed at request time, while the server's values are read when the
  // answer is given. A SetServerValue during the wait therefore shows up in this fetch.
  Pending pending{op, settings.delayFrames, settings.fail, settings.failMessage, std::nullopt};
  // With the script [{"fail": true}, {"values": {"CooldownAdsShow": 45}}], the first accepted
  // fetch fails and the second delivers 45. A third follows the plain settings, and still gets 45
  // because scripted values stay on the server.
  if (std::optional<ScriptedFetch> scripted = TakeNext(_settings->script)) {
    ScriptedFetch& next = *scripted;
    if (next.delayFrames) pending.framesLeft = *next.delayFrames;
    if (next.fail) pending.fail = *next.fail;
    if (next.failMessage) pending.failMessage = *next.failMessage;
    pending.values = std::move(next.values);
  }
  op->SetResponse({ConfigRequestStatus::Pending, ConfigOrigin::Default, {}});
  _pending.push_back(std::move(pending));
  AnswerDue();  // a fetch without delay answers at once (behind any earlier one still pending)
  return op;
}

void RemoteConfigBackend::Tick() {
  // Entries count down together, not just the first. If A has 3 frames and B, requested after it,
  // has 1, B is due on the first tick but waits for A; both are answered on the third.
  for (auto& p : _pending) --p.framesLeft;
  AnswerDue();
}

// Answers in request order: a due fetch waits for the earlier ones.
void RemoteConfigBackend::AnswerDue() {
  while (!_pending.empty() && _pending.front().framesLeft <= 0) {
    // Taken out of the queue before it is answered, because a FetchCompleted handler may fetch
    // again and change _pending. The loop looks at the front afresh each time for the same reason.
    Pending p = std::move(_pending.front());
    _pending.erase(_pending.begin());
    Answer(p);
  }
}

void RemoteConfigBackend::Answer(Pending& p) {
  // Happens even when this fetch is scripted to fail: the server changes, but the client sees it
  // only after a later success.
  if (p.values) _settings->values = std::move(*p.values);
  ConfigResponse response;
  if (p.fail) {
    response = {ConfigRequestStatus::Failed, _everFetched ? ConfigOrigin::Cached : ConfigOrigin::Default, p.failMessage};
    _recording.Notification("FetchCompleted", {{"status", "Failed"}, {"error", p.failMessage}});
  } else {
    // A failed fetch skips this, so the client keeps its last fetched values, reported as Cached,
    // or Default if no fetch has succeeded.
    _appConfig.Replace(_settings->values);
    _recording.Notification("FetchCompleted", {{"status", "Success"}, {"keys", _appConfig.GetKeys()}});
    _everFetched = true;
    response = {ConfigRequestStatus::Success, ConfigOrigin::Remote, {}};
  }
  // The order matters to listeners: the operation already holds its response when FetchCompleted
  // is raised, and it is completed or failed after those handlers have run.
  p.operation->SetResponse(response);
  FetchCompleted.Invoke(response);
  if (p.fail) p.operation->Fail(std::make_exception_ptr(RemoteConfigError(p.failMessage)));
  else p.operation->Complete();
}

}  // namespace platform
