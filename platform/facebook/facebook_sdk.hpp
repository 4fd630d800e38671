#pragma once
// The Facebook SDK, as the SDK of this system uses it: start it with its settings, a locale and two
// callbacks; ask whether it has started; activate the app; log an app event with a name, an optional
// value to sum and parameters.
//
// This local backend behaves as the SDK does from our side and records every call (for tests and for
// a person to read):
// - `Settings()` are the SDK's own settings, a data asset ("FacebookSettings", i.e.
//   assets/resources/FacebookSettings.json) unless a test configured the backend.
// - Init needs an app id and a client token; its start completes `startDelayFrames` frames later on
//   the main thread (within the call for 0): IsInitialized becomes true, then the start-complete
//   callback runs. A scripted start failure never completes: the callback is not called, IsInitialized
//   stays false, and a warning says so. A second Init only warns.
// - ActivateApp and LogAppEvent before the start has completed throw FacebookError, as do app events
//   while `failAppEvents` is set, and an app event with a repeated parameter key.
// - The app id and client token are never written to the log or to a recording: a recording shows
//   "***" for one that is set.
// Main thread only.
#include <cstdint>
#include <deque>
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "engine/assets/asset.hpp"
#include "engine/assets/json_reader.hpp"
#include "engine/core/world.hpp"
#include "platform/recording/local_backend.hpp"
#include "platform/recording/service_recorder.hpp"

namespace platform {

inline constexpr const char* kFacebookSource = "facebook";  // its recording and scenario section

class FacebookError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A parameter value of an app event.
using FacebookValue = std::variant<std::string, int32_t, int64_t, double, bool>;
// The parameters of an app event, keys in the order given.
using FacebookParameters = std::vector<std::pair<std::string, FacebookValue>>;

// The SDK's own settings, a data asset:
//   {"appId": "...", "clientToken": "...", "cookie": true, "logging": true, "status": true,
//    "xfbml": false, "frictionlessRequests": true, "startDelayFrames": 2, "failStart": false,
//    "failAppEvents": false}
// The shipped asset holds placeholders; a release build's real values come from its secret settings.
struct FacebookSettings : engine::Asset {
  static constexpr const char* ResourceName = "FacebookSettings";

  std::string appId;        // credential: never logged or recorded
  std::string clientToken;  // credential: never logged or recorded
  bool cookie = true;
  bool logging = true;
  bool status = true;
  bool xfbml = false;
  bool frictionlessRequests = true;
  int startDelayFrames = 2;    // frames from Init until the start completes
  bool failStart = false;      // the start never completes
  bool failAppEvents = false;  // LogAppEvent throws FacebookError

  void Read(const engine::JsonReader& r);
};

class FacebookSdk {
 public:
  using HideUnityDelegate = std::function<void(bool isGameShown)>;
  using InitDelegate = std::function<void()>;

  // The SDK's own settings; the asset is read on first use. Throws FacebookError when it is missing,
  // AssetFormatError (naming the file and field) when it does not fit.
  static const FacebookSettings& Settings();

  // Starts the SDK (see the file comment). Throws FacebookError (naming the field, never its value)
  // when the app id or the client token is empty; nothing starts then.
  static void Init(const std::string& appId, const std::string& clientToken, bool cookie, bool logging, bool status,
                   bool xfbml, bool frictionlessRequests, const std::optional<std::string>& authResponse,
                   const std::string& javascriptSdkLocale, HideUnityDelegate onHideUnity, InitDelegate onInitComplete);
  static bool IsInitialized();
  static void ActivateApp();
  static void LogAppEvent(const std::string& logEvent, std::optional<float> valueToSum, const FacebookParameters& parameters);
};

// One call made to the SDK, as recorded.
struct FacebookCall {
  std::string call;             // "Init", "InitComplete", "InitFailed", "ActivateApp", "LogAppEvent"
  nlohmann::ordered_json args;  // the arguments by name (credentials masked)
  std::string outcome;          // "ok", "starting", "ignored", "failed", "refused" (before the start)
  int frame = 0;

  // {"service": "facebook", "call": ..., <args>, "outcome": ..., "frame": ...}
  nlohmann::ordered_json ToJson() const;
};

class FacebookBackend final : public engine::IWorldService {
 public:
  explicit FacebookBackend(engine::World& world) : _world(world) {}
  // The current world's backend.
  static FacebookBackend& Get();

  // The SDK's settings from now on, in place of its settings asset.
  void Configure(FacebookSettings settings) { _settings = std::move(settings); }

  const std::deque<FacebookCall>& Calls() const { return _calls; }  // the latest, as the recorder keeps
  // The calls of one kind, in call order.
  std::vector<FacebookCall> CallsOf(const std::string& call) const;
  bool InitCalled() const { return _initCalled; }
  // The same calls as JSON entries, as the event log gets them (source "facebook").
  const ServiceRecorder& Recording() const { return _recording; }

  // Used by FacebookSdk.
  const FacebookSettings& Settings();
  void Init(const std::string& appId, const std::string& clientToken, nlohmann::ordered_json options,
            FacebookSdk::InitDelegate onInitComplete);
  bool IsInitialized() const { return _initialized; }
  void ActivateApp();
  void LogAppEvent(const std::string& logEvent, std::optional<float> valueToSum, const FacebookParameters& parameters);

 private:
  void Tick();
  void CompleteStart();
  void Record(FacebookCall call);

  engine::World& _world;
  std::optional<FacebookSettings> _settings;
  bool _initCalled = false;
  bool _initialized = false;
  bool _startPending = false;
  bool _startFails = false;
  int _framesLeft = 0;
  FacebookSdk::InitDelegate _onInitComplete;
  std::deque<FacebookCall> _calls;
  ServiceRecorder _recording{kFacebookSource};
  UpdateTick _tick{_world, [this] { Tick(); }};
};

}  // namespace platform
