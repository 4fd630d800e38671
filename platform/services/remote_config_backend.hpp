#pragma once
// The local backend of remote configuration (the interface is remote_config_service.hpp). It holds
// the configuration "on the server" and answers fetches on the main thread a few frames later.
//
// Where its settings come from, each over the one before: the build's defaults, the data asset
// "RemoteConfigSettings" (assets/resources/RemoteConfigSettings.json, e.g. "CooldownAdsShow"); the
// section "remoteconfig" of a scenario file (--platform-scenario); the values of a remote-configuration
// file (--remote-config), which replace the asset's values; and Configure, which replaces everything
// (tests). A list of scripted fetches lets each fetch answer differently. Every fetch request is
// recorded (attributes and environment, nothing else) with its outcome, in the event log under
// "remoteconfig".
//
// Rules beyond the interface's: a fetch needs a signed-in player unless `requireSignIn` is off; a fetch
// while one is pending starts a second one, and each answers on its own, in request order.
// Main thread only.
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "engine/assets/asset.hpp"
#include "engine/assets/json_reader.hpp"
#include "engine/core/world.hpp"
#include "platform/recording/local_backend.hpp"
#include "platform/recording/service_recorder.hpp"
#include "platform/services/remote_config_service.hpp"

namespace platform {

// Sources of RunOverrides this backend reads: a scenario's section, and a --remote-config file's values.
inline constexpr const char* kRemoteConfigSource = "remoteconfig";
inline constexpr const char* kRemoteConfigValuesSource = "remoteconfig-values";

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
// Values whose meaning the system knows are checked where a file gives them: "CooldownAdsShow" must be a
// number of seconds >= 0. Throws engine::AssetFormatError naming the file and the field.
inline constexpr const char* kCooldownAdsShowKey = "CooldownAdsShow";
void CheckRemoteValues(const engine::JsonReader& values);

struct RemoteConfigSettings : engine::Asset {
  static constexpr const char* ResourceName = "RemoteConfigSettings";

  std::string environmentId = "production";
  int delayFrames = 2;   // frames until a fetch answers
  bool fail = false;     // make fetches fail
  std::string failMessage = "remote configuration could not be fetched";
  bool requireSignIn = true;
  nlohmann::json values = nlohmann::json::object();  // the configuration the server holds
  std::deque<ScriptedFetch> script;                  // answers of the next fetches, in order

  void Read(const engine::JsonReader& r);
};

class RemoteConfigBackend final : public RemoteConfigService {
 public:
  struct FetchRequest {
    nlohmann::json userAttributes;
    nlohmann::json appAttributes;
    std::string environmentId;
    int frame = 0;
  };

  explicit RemoteConfigBackend(engine::World& world) : _world(world) {}
  // The current world's local backend (std::logic_error when another backend was installed).
  static RemoteConfigBackend& Get();

  // Replaces the settings (the asset, scenario and file are not read then).
  void Configure(RemoteConfigSettings settings);
  // Changes one value on the server (null removes it); fetched clients see it after their next fetch.
  void SetServerValue(const std::string& key, nlohmann::json value);

  std::shared_ptr<FetchOperation> FetchConfigsAsync(nlohmann::json userAttributes, nlohmann::json appAttributes) override;
  const RuntimeConfig& AppConfig() const override { return _appConfig; }

  const RemoteConfigSettings& Settings();
  const std::deque<FetchRequest>& Requests() const { return _requests; }  // the latest, as the recorder keeps
  int PendingFetches() const { return static_cast<int>(_pending.size()); }
  const ServiceRecorder& Recording() const { return _recording; }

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
  std::optional<RemoteConfigSettings> _settings;  // read on first use
  RuntimeConfig _appConfig;
  bool _everFetched = false;
  std::vector<Pending> _pending;
  std::deque<FetchRequest> _requests;
  ServiceRecorder _recording{kRemoteConfigSource};
  UpdateTick _tick{_world, [this] { Tick(); }};
};

}  // namespace platform
