/*
 * Simulates anonymous sign-in with a frame countdown. A call either settles at once (already
 * signed in, or refused) or parks one operation in _pending, which Tick counts down and then
 * completes or fails. The online-services core has to reach Initialized before a new sign-in is
 * accepted. The delay is taken when the call is made, but the failure settings are read when the
 * countdown ends, so a Configure in between still decides the outcome.
 */
#include "platform/services/authentication_backend.hpp"

#include <fmt/format.h>

#include <stdexcept>

#include "platform/recording/backend_slot.hpp"
#include "platform/recording/run_overrides.hpp"
#include "platform/recording/scripted_answers.hpp"

namespace platform {

void AuthenticationSettings::Read(const engine::JsonReader& r) {
  ReadDelayFrames(r, "delayFrames", delayFrames);
  r.Field("fail", fail);
  r.Field("failMessage", failMessage);
}

AuthenticationService& AuthenticationService::Get() {
  return BackendSlot<AuthenticationService>::Of().GetOr<AuthenticationBackend>();
}

AuthenticationService* AuthenticationService::TryGet() { return BackendSlot<AuthenticationService>::TryInstalled(); }

AuthenticationBackend::AuthenticationBackend(engine::World& world) : _world(world) {
  RunOverrides::ApplyTo(kAuthenticationSource, _settings);  // a scenario's answers for this run
}

AuthenticationBackend& AuthenticationBackend::Get() {
  return LocalBackendOf<AuthenticationBackend, AuthenticationService>("authentication service");
}

std::shared_ptr<ServicesOperation> AuthenticationBackend::SignInAnonymouslyAsync() {
  ++_calls;
  if (_pending) {
    _recording.Call("SignInAnonymously", {}, "pending");
    return _pending;
  }
  auto op = std::make_shared<ServicesOperation>();
  if (_signedIn) {
    _recording.Call("SignInAnonymously", {}, "already signed in");
    op->Complete();
    return op;
  }
  // A core that does not exist yet is refused like one that has not finished starting. _pending
  // stays empty, so a later call can try again.
  auto* core = _world.TryGetService<OnlineServices>();
  if (core == nullptr || core->State() != ServicesState::Initialized) {
    _recording.Call("SignInAnonymously", {}, "refused: the online services are not initialized");
    op->Fail(std::make_exception_ptr(
        ServicesInitializationError("the online services must be initialized before signing in")));
    return op;
  }
  _recording.Call("SignInAnonymously", {}, "signing in");
  _pending = op;
  _framesLeft = _settings.delayFrames;
  // With a delay of 0, Tick settles the operation here and empties _pending, which is why the
  // local op is returned.
  if (_framesLeft <= 0) Tick();
  return op;
}

// Leaves a pending sign-in alone: it still signs the player in when its countdown ends.
void AuthenticationBackend::SignOut() {
  _recording.Call("SignOut", {}, _signedIn ? "signed out" : "nobody was signed in");
  _signedIn = false;
  _playerId.clear();
}

void AuthenticationBackend::Tick() {
  if (!_pending) return;
  // A delay of 2 goes 2, 1, 0 and settles on the second tick.
  if (--_framesLeft > 0) return;
  // Cleared before the operation settles, so a new sign-in made in response does not get this
  // finished one back.
  auto op = std::move(_pending);
  _pending.reset();
  if (_settings.fail) {
    _recording.Notification("SignInFailed", {{"message", _settings.failMessage}});
    op->Fail(std::make_exception_ptr(AuthenticationError(_settings.failMessage)));
    return;
  }
  _signedIn = true;
  // Counts successes only: the first id ends in 0001, and signing in again after SignOut gives
  // 0002.
  _playerId = fmt::format("local-anonymous-{:04}", ++_sessions);
  _recording.Notification("SignedIn");  // the player id stays out of the recording
  op->Complete();
}

}  // namespace platform
