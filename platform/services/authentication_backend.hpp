#pragma once
// The local backend of the authentication service (the interface is authentication_service.hpp): it
// signs in a few frames after the call, on the main thread, and can be made to fail or take longer by
// a test, a JSON setting or a scenario file. Every call and its outcome go to the event log under
// "authentication"; the player id it hands out never does.
#include <memory>
#include <string>

#include "engine/assets/json_reader.hpp"
#include "engine/core/world.hpp"
#include "platform/recording/local_backend.hpp"
#include "platform/recording/service_recorder.hpp"
#include "platform/services/authentication_service.hpp"

namespace platform {

inline constexpr const char* kAuthenticationSource = "authentication";  // its recording and scenario section

struct AuthenticationSettings {
  int delayFrames = 2;  // frames until a sign-in completes
  bool fail = false;    // make sign-ins fail
  std::string failMessage = "anonymous sign-in was refused";

  // {"delayFrames": 2, "fail": false, "failMessage": "..."}; a wrong field names the file and field.
  void Read(const engine::JsonReader& r);
};

class AuthenticationBackend final : public AuthenticationService {
 public:
  explicit AuthenticationBackend(engine::World& world);
  // The current world's local backend (std::logic_error when another backend was installed).
  static AuthenticationBackend& Get();

  void Configure(AuthenticationSettings settings) { _settings = std::move(settings); }

  bool IsSignedIn() const override { return _signedIn; }
  std::shared_ptr<ServicesOperation> SignInAnonymouslyAsync() override;
  void SignOut() override;
  const std::string& PlayerId() const override { return _playerId; }

  int SignInCalls() const { return _calls; }
  const ServiceRecorder& Recording() const { return _recording; }

 private:
  void Tick();

  engine::World& _world;
  AuthenticationSettings _settings;
  std::shared_ptr<ServicesOperation> _pending;
  int _framesLeft = 0;
  int _calls = 0;
  int _sessions = 0;
  bool _signedIn = false;
  std::string _playerId;
  ServiceRecorder _recording{kAuthenticationSource};
  UpdateTick _tick{_world, [this] { Tick(); }};
};

}  // namespace platform
