#pragma once
// The engine's authentication service, as far as the SDK uses it: is a player signed in, and anonymous
// sign-in (no account, no credentials). This local backend behaves as the service does from our side:
// sign-in needs the online-services core started, completes on the main thread a few frames later,
// and can be made to fail or take longer by a test or a JSON setting. The player id it hands out is
// never written to the log or to the call recording.
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>

#include "engine/assets/json_reader.hpp"
#include "engine/core/world.hpp"
#include "platform/services/online_services.hpp"

namespace platform {

class AuthenticationError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct AuthenticationSettings {
  int delayFrames = 2;  // frames until a sign-in completes
  bool fail = false;    // make sign-ins fail
  std::string failMessage = "anonymous sign-in was refused";

  // {"delayFrames": 2, "fail": false, "failMessage": "..."}; a wrong field names the file and field.
  void Read(const engine::JsonReader& r);
};

class AuthenticationService final : public engine::IWorldService {
 public:
  explicit AuthenticationService(engine::World& world);
  ~AuthenticationService() override;
  // The current world's service.
  static AuthenticationService& Get();

  void Configure(AuthenticationSettings settings) { _settings = std::move(settings); }

  bool IsSignedIn() const { return _signedIn; }
  // Signs in anonymously. Fails at once with ServicesInitializationError while the online-services
  // core is not initialized; fails after the delay with AuthenticationError when the backend is set
  // to fail. A call while one is pending returns the pending operation; a call while signed in
  // returns a completed one. Main thread only.
  std::shared_ptr<ServicesOperation> SignInAnonymouslyAsync();
  void SignOut();
  // The signed-in player's id; empty while nobody is signed in.
  const std::string& PlayerId() const { return _playerId; }

  int SignInCalls() const { return _calls; }
  // Called with one JSON object per call made to the service (the --events log); no ids, no tokens.
  void SetCallListener(std::function<void(const nlohmann::json&)> listener) { _listener = std::move(listener); }

 private:
  void Tick();
  void Record(const char* call);

  engine::World& _world;
  AuthenticationSettings _settings;
  std::shared_ptr<ServicesOperation> _pending;
  int _framesLeft = 0;
  int _calls = 0;
  int _sessions = 0;
  bool _signedIn = false;
  std::string _playerId;
  std::function<void(const nlohmann::json&)> _listener;
  engine::World::HookId _hook = 0;
};

}  // namespace platform
