#pragma once
// The remote-configuration service of the engine's online services, as the SDK uses it: fetch the
// application configuration with user and app attributes, read typed values with defaults, and a
// fetch-completed event.
//
// This local backend holds the configuration "on the server" (its settings) and answers fetches on
// the main thread a few frames later. Values, delays and failures come from its settings, which a test
// sets with Configure or a build reads from JSON; a list of scripted fetches lets each fetch answer
// differently. Every fetch request is recorded (attributes and environment, nothing else).
//
// Rules (those of the service from our side):
// - A fetch needs the online-services core initialized and, unless `requireSignIn` is off, a signed-in
//   player; otherwise its operation fails at once with ServicesInitializationError and no event is
//   raised.
// - A fetch that reaches the backend completes after its delay: on success the application
//   configuration becomes the server's values (origin Remote); on a scripted failure it keeps what it
//   had (origin Cached when a fetch once succeeded, else Default). Either way FetchCompleted is raised
//   with the response and then the operation completes; a failed fetch's operation holds a
//   RemoteConfigError.
// - Getters read the configuration as last fetched: a server-side change shows after the next fetch.
// Main thread only.
#include <cstdint>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/asset.hpp"
#include "engine/assets/json_reader.hpp"
#include "engine/core/event.hpp"
#include "engine/core/world.hpp"
#include "platform/services/online_services.hpp"

namespace platform {

class RemoteConfigError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

enum class ConfigRequestStatus { None = 0, Pending = 1, Success = 2, Failed = 3 };
enum class ConfigOrigin { Default = 0, Cached = 1, Remote = 2 };

struct ConfigResponse {
  ConfigRequestStatus requestStatus = ConfigRequestStatus::None;
  ConfigOrigin requestOrigin = ConfigOrigin::Default;
  std::string error;  // why the fetch failed; empty on success
};

// A fetch request: done on the main thread; `Response()` tells how it went.
class FetchOperation : public ServicesOperation {
 public:
  const ConfigResponse& Response() const { return _response; }
  void SetResponse(ConfigResponse response) { _response = std::move(response); }

 private:
  ConfigResponse _response;
};

// The application configuration: remote keys to JSON values. A getter gives the caller's default when
// the key is absent; when the value has another type it gives the default too and writes a warning
// naming the key (so a mistyped remote value never breaks the game).
class RuntimeConfig {
 public:
  std::string GetString(std::string_view key, std::string_view defaultValue = "") const;
  bool GetBool(std::string_view key, bool defaultValue = false) const;
  float GetFloat(std::string_view key, float defaultValue = 0) const;  // any finite number in range
  int GetInt(std::string_view key, int defaultValue = 0) const;        // a whole number in range
  int64_t GetLong(std::string_view key, int64_t defaultValue = 0) const;
  // Objects and arrays as JSON text; a string value is taken as JSON text already.
  std::string GetJson(std::string_view key, std::string_view defaultValue = "{}") const;
  bool HasKey(std::string_view key) const;
  std::vector<std::string> GetKeys() const;  // in key order

  const nlohmann::json& Values() const { return _values; }
  void Replace(nlohmann::json values);  // must be an object (std::invalid_argument otherwise)

 private:
  const nlohmann::json* Find(std::string_view key) const;
  template <class T>
  T Mismatch(std::string_view key, std::string_view wanted, T defaultValue) const;

  nlohmann::json _values = nlohmann::json::object();
};

// One scripted answer; fields left out take the backend's settings.
struct ScriptedFetch {
  std::optional<int> delayFrames;
  std::optional<bool> fail;
  std::optional<std::string> failMessage;
  std::optional<nlohmann::json> values;  // replaces the server's values before answering

  void Read(const engine::JsonReader& r);
};

// Settings of the local backend; readable from JSON as a data asset (e.g. assets/resources/*.json):
//   {"environmentId": "production", "delayFrames": 2, "requireSignIn": true,
//    "values": {"CooldownAdsShow": 30, "vexo.ABGroup": "A"},
//    "script": [{"fail": true}, {"values": {"CooldownAdsShow": 45}}]}
// No credentials belong here: the local backend needs none, and a real one takes them from the
// build's secret settings, never from an asset that is shipped or logged.
struct RemoteConfigSettings : engine::Asset {
  std::string environmentId = "production";
  int delayFrames = 2;   // frames until a fetch answers
  bool fail = false;     // make fetches fail
  std::string failMessage = "remote configuration could not be fetched";
  bool requireSignIn = true;
  nlohmann::json values = nlohmann::json::object();  // the configuration the server holds
  std::vector<ScriptedFetch> script;                 // answers of the next fetches, in order

  void Read(const engine::JsonReader& r);
};

class RemoteConfigService final : public engine::IWorldService {
 public:
  struct FetchRequest {
    nlohmann::json userAttributes;
    nlohmann::json appAttributes;
    std::string environmentId;
    int frame = 0;
  };

  explicit RemoteConfigService(engine::World& world);
  ~RemoteConfigService() override;
  // The current world's service.
  static RemoteConfigService& Get();

  void Configure(RemoteConfigSettings settings);
  // Changes one value on the server (null removes it); fetched clients see it after their next fetch.
  void SetServerValue(const std::string& key, nlohmann::json value);

  // Requests the application configuration. The attributes are JSON objects (an empty record is {});
  // anything else fails with std::invalid_argument. A fetch while one is pending starts a second one:
  // each answers on its own, in request order.
  std::shared_ptr<FetchOperation> FetchConfigsAsync(nlohmann::json userAttributes, nlohmann::json appAttributes);

  // Raised on the main thread when a fetch that reached the backend has answered (success or not).
  engine::Event<const ConfigResponse&> FetchCompleted;

  const RuntimeConfig& AppConfig() const { return _appConfig; }
  const std::vector<FetchRequest>& Requests() const { return _requests; }
  int PendingFetches() const { return static_cast<int>(_pending.size()); }
  // Called with one JSON object per call made to the service (the --events log).
  void SetCallListener(std::function<void(const nlohmann::json&)> listener) { _listener = std::move(listener); }

 private:
  struct Pending {
    std::shared_ptr<FetchOperation> operation;
    int framesLeft;
    bool fail;
    std::string failMessage;
    std::optional<nlohmann::json> values;
  };
  void Tick();
  void AnswerDue();
  void Answer(Pending& pending);

  engine::World& _world;
  RemoteConfigSettings _settings;
  RuntimeConfig _appConfig;
  bool _everFetched = false;
  std::vector<Pending> _pending;
  std::vector<FetchRequest> _requests;
  std::function<void(const nlohmann::json&)> _listener;
  engine::World::HookId _hook = 0;
};

}  // namespace platform
