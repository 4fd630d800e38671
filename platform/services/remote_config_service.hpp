#pragma once
// The remote-configuration service of the engine's online services, as the SDK uses it: fetch the
// application configuration with user and app attributes, read typed values with defaults, and a
// fetch-completed event.
//
// This is the vendor's shape only: `RemoteConfigService::Get()` is the current world's service, the
// local backend (remote_config_backend.hpp) unless another was installed first
// (`BackendSlot<RemoteConfigService>::Of().Install(...)`).
//
// Contract every backend keeps:
// - A fetch needs the online-services core initialized (and, for most backends, a signed-in player);
//   otherwise its operation fails at once with ServicesInitializationError and no event is raised.
// - A fetch that reaches the service completes on the main thread, never inside the call: on success
//   the application configuration becomes the server's values (origin Remote); on failure it keeps
//   what it had (origin Cached when a fetch once succeeded, else Default). Either way FetchCompleted is
//   raised with the response and then the operation completes; a failed fetch's operation holds a
//   RemoteConfigError.
// - Getters read the configuration as last fetched.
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

#include "engine/core/event.hpp"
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

class RemoteConfigService {
 public:
  virtual ~RemoteConfigService() = default;
  // The current world's service (made on first use: the local backend unless another was installed).
  static RemoteConfigService& Get();
  // The current world's service if one was made; nullptr otherwise (or with no current world).
  static RemoteConfigService* TryGet();

  // Requests the application configuration. The attributes are JSON objects (an empty record is {});
  // anything else fails with std::invalid_argument.
  virtual std::shared_ptr<FetchOperation> FetchConfigsAsync(nlohmann::json userAttributes,
                                                            nlohmann::json appAttributes) = 0;
  virtual const RuntimeConfig& AppConfig() const = 0;

  // Raised on the main thread when a fetch that reached the service has answered (success or not).
  engine::Event<const ConfigResponse&> FetchCompleted;
};

}  // namespace platform
