#include "platform/services/remote_config_service.hpp"

#include <cmath>
#include <limits>
#include <utility>

#include "engine/core/time.hpp"
#include "engine/log/log.hpp"
#include "platform/services/authentication_service.hpp"

namespace platform {
namespace {

// A JSON object member read as it is; fails naming the field when it is not an object.
nlohmann::json ReadObject(const engine::JsonReader& r, std::string_view key) {
  engine::JsonReader member = r.Member(key);
  if (!member.Value().is_object()) member.FailExpected("object");
  return member.Value();
}

template <class T>
bool WholeNumberIn(const nlohmann::json& v, T& out) {
  if (v.is_number_unsigned()) {
    auto u = v.get<uint64_t>();
    if (!std::in_range<T>(u)) return false;
    out = static_cast<T>(u);
    return true;
  }
  if (v.is_number_integer()) {
    auto i = v.get<int64_t>();
    if (!std::in_range<T>(i)) return false;
    out = static_cast<T>(i);
    return true;
  }
  if (v.is_number_float()) {
    double d = v.get<double>();
    // 30.0 is a whole number; the range test is done in double before the conversion.
    if (!std::isfinite(d) || std::trunc(d) != d) return false;
    if (d < static_cast<double>(std::numeric_limits<T>::min()) || d >= -2.0 * static_cast<double>(std::numeric_limits<T>::min()))
      return false;
    out = static_cast<T>(d);
    return true;
  }
  return false;
}

}  // namespace

// ---- RuntimeConfig ----

const nlohmann::json* RuntimeConfig::Find(std::string_view key) const {
  auto it = _values.find(std::string(key));
  if (it == _values.end() || it->is_null()) return nullptr;
  return &*it;
}

template <class T>
T RuntimeConfig::Mismatch(std::string_view key, std::string_view wanted, T defaultValue) const {
  engine::Log::Warning("Remote config: '" + std::string(key) + "' holds " + Find(key)->type_name() + ", not " +
                       std::string(wanted) + "; the default is used");
  return defaultValue;
}

std::string RuntimeConfig::GetString(std::string_view key, std::string_view defaultValue) const {
  const nlohmann::json* v = Find(key);
  if (v == nullptr) return std::string(defaultValue);
  if (!v->is_string()) return Mismatch(key, "a string", std::string(defaultValue));
  return v->get<std::string>();
}

bool RuntimeConfig::GetBool(std::string_view key, bool defaultValue) const {
  const nlohmann::json* v = Find(key);
  if (v == nullptr) return defaultValue;
  if (!v->is_boolean()) return Mismatch(key, "a bool", defaultValue);
  return v->get<bool>();
}

float RuntimeConfig::GetFloat(std::string_view key, float defaultValue) const {
  const nlohmann::json* v = Find(key);
  if (v == nullptr) return defaultValue;
  if (!v->is_number()) return Mismatch(key, "a number", defaultValue);
  double d = v->get<double>();
  if (!std::isfinite(d) || std::fabs(d) > static_cast<double>(std::numeric_limits<float>::max()))
    return Mismatch(key, "a float in range", defaultValue);
  return static_cast<float>(d);
}

int RuntimeConfig::GetInt(std::string_view key, int defaultValue) const {
  const nlohmann::json* v = Find(key);
  if (v == nullptr) return defaultValue;
  int out = 0;
  if (!WholeNumberIn(*v, out)) return Mismatch(key, "a 32-bit whole number", defaultValue);
  return out;
}

int64_t RuntimeConfig::GetLong(std::string_view key, int64_t defaultValue) const {
  const nlohmann::json* v = Find(key);
  if (v == nullptr) return defaultValue;
  int64_t out = 0;
  if (!WholeNumberIn(*v, out)) return Mismatch(key, "a 64-bit whole number", defaultValue);
  return out;
}

std::string RuntimeConfig::GetJson(std::string_view key, std::string_view defaultValue) const {
  const nlohmann::json* v = Find(key);
  if (v == nullptr) return std::string(defaultValue);
  if (v->is_string()) return v->get<std::string>();
  if (!v->is_object() && !v->is_array()) return Mismatch(key, "JSON", std::string(defaultValue));
  return v->dump();
}

bool RuntimeConfig::HasKey(std::string_view key) const { return Find(key) != nullptr; }

std::vector<std::string> RuntimeConfig::GetKeys() const {
  std::vector<std::string> keys;
  for (auto it = _values.begin(); it != _values.end(); ++it)
    if (!it->is_null()) keys.push_back(it.key());
  return keys;
}

void RuntimeConfig::Replace(nlohmann::json values) {
  if (!values.is_object()) throw std::invalid_argument("a configuration is a JSON object");
  _values = std::move(values);
}

// ---- settings ----

void ScriptedFetch::Read(const engine::JsonReader& r) {
  if (r.Has("delayFrames")) {
    int frames = 0;
    r.Field("delayFrames", frames);
    if (frames < 0) r.Member("delayFrames").Fail("must be 0 or more");
    delayFrames = frames;
  }
  r.Field("fail", fail);
  r.Field("failMessage", failMessage);
  if (r.Has("values")) values = ReadObject(r, "values");
}

void RemoteConfigSettings::Read(const engine::JsonReader& r) {
  r.Field("environmentId", environmentId);
  r.Field("delayFrames", delayFrames);
  if (delayFrames < 0) r.Member("delayFrames").Fail("must be 0 or more");
  r.Field("fail", fail);
  r.Field("failMessage", failMessage);
  r.Field("requireSignIn", requireSignIn);
  if (r.Has("values")) values = ReadObject(r, "values");
  r.Field("script", script);
}

// ---- RemoteConfigService ----

RemoteConfigService::RemoteConfigService(engine::World& world) : _world(world) {
  _hook = _world.AddPhaseHook(engine::FramePhase::UpdateBegin, [this] { Tick(); });
}

RemoteConfigService::~RemoteConfigService() { _world.RemovePhaseHook(_hook); }

RemoteConfigService& RemoteConfigService::Get() { return engine::World::Current().GetService<RemoteConfigService>(); }

void RemoteConfigService::Configure(RemoteConfigSettings settings) {
  if (!settings.values.is_object()) throw std::invalid_argument("remote config values must be a JSON object");
  _settings = std::move(settings);
}

void RemoteConfigService::SetServerValue(const std::string& key, nlohmann::json value) {
  if (value.is_null()) _settings.values.erase(key);
  else _settings.values[key] = std::move(value);
}

std::shared_ptr<FetchOperation> RemoteConfigService::FetchConfigsAsync(nlohmann::json userAttributes,
                                                                       nlohmann::json appAttributes) {
  if (!userAttributes.is_object() || !appAttributes.is_object())
    throw std::invalid_argument("fetch attributes are JSON objects");
  _requests.push_back({userAttributes, appAttributes, _settings.environmentId, engine::Time::FrameCount()});
  if (_listener)
    _listener(nlohmann::json{{"service", "remote-config"},
                             {"call", "FetchConfigs"},
                             {"environmentId", _settings.environmentId},
                             {"userAttributes", userAttributes},
                             {"appAttributes", appAttributes}});

  auto op = std::make_shared<FetchOperation>();
  auto* core = _world.TryGetService<OnlineServices>();
  const char* refusal = nullptr;
  if (core == nullptr || core->State() != ServicesState::Initialized)
    refusal = "the online services must be initialized before fetching remote configuration";
  else if (_settings.requireSignIn) {
    auto* auth = _world.TryGetService<AuthenticationService>();
    if (auth == nullptr || !auth->IsSignedIn()) refusal = "a player must be signed in before fetching remote configuration";
  }
  if (refusal != nullptr) {
    op->SetResponse({ConfigRequestStatus::Failed, _everFetched ? ConfigOrigin::Cached : ConfigOrigin::Default, refusal});
    op->Fail(std::make_exception_ptr(ServicesInitializationError(refusal)));
    return op;
  }

  Pending pending{op, _settings.delayFrames, _settings.fail, _settings.failMessage, std::nullopt};
  if (!_settings.script.empty()) {
    ScriptedFetch next = std::move(_settings.script.front());
    _settings.script.erase(_settings.script.begin());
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

void RemoteConfigService::Tick() {
  for (auto& p : _pending) --p.framesLeft;
  AnswerDue();
}

// Answers in request order: a due fetch waits for the earlier ones.
void RemoteConfigService::AnswerDue() {
  while (!_pending.empty() && _pending.front().framesLeft <= 0) {
    Pending p = std::move(_pending.front());
    _pending.erase(_pending.begin());
    Answer(p);
  }
}

void RemoteConfigService::Answer(Pending& p) {
  if (p.values) _settings.values = std::move(*p.values);
  ConfigResponse response;
  if (p.fail) {
    response = {ConfigRequestStatus::Failed, _everFetched ? ConfigOrigin::Cached : ConfigOrigin::Default, p.failMessage};
  } else {
    _appConfig.Replace(_settings.values);
    _everFetched = true;
    response = {ConfigRequestStatus::Success, ConfigOrigin::Remote, {}};
  }
  p.operation->SetResponse(response);
  FetchCompleted.Invoke(response);
  if (p.fail) p.operation->Fail(std::make_exception_ptr(RemoteConfigError(p.failMessage)));
  else p.operation->Complete();
}

}  // namespace platform
