/*
 * Runs anonymous sign-in as a countdown driven by a hook at the start of the world's update phase.
 * SignInAnonymouslyAsync parks one shared operation in _pending, and Tick settles it and updates
 * the signed-in state. Calls are reported to an optional listener as they arrive, whatever their
 * outcome.
 */
#include "platform/services/authentication_service.hpp"

#include <fmt/format.h>

namespace platform {

void AuthenticationSettings::Read(const engine::JsonReader& r) {
  r.Field("delayFrames", delayFrames);
  r.Field("fail", fail);
  r.Field("failMessage", failMessage);
  // 0 is accepted and settles a sign-in without waiting for a tick; -1 is rejected.
  if (delayFrames < 0) r.Member("delayFrames").Fail("must be 0 or more");
}

AuthenticationService::AuthenticationService(engine::World& world) : _world(world) {
  _hook = _world.AddPhaseHook(engine::FramePhase::UpdateBegin, [this] { Tick(); });
}

// The hook's lambda holds this object's address, so it must not outlive the object.
AuthenticationService::~AuthenticationService() { _world.RemovePhaseHook(_hook); }

AuthenticationService& AuthenticationService::Get() {
  return engine::World::Current().GetService<AuthenticationService>();
}

std::shared_ptr<ServicesOperation> AuthenticationService::SignInAnonymouslyAsync() {
  ++_calls;
  Record("SignInAnonymously");
  // Tested first, so callers that overlap share one operation and one countdown.
  if (_pending) return _pending;
  auto op = std::make_shared<ServicesOperation>();
  if (_signedIn) {
    op->Complete();
    return op;
  }
  auto* core = _world.TryGetService<OnlineServices>();
  if (core == nullptr || core->State() != ServicesState::Initialized) {
    op->Fail(std::make_exception_ptr(
        ServicesInitializationError("the online services must be initialized before signing in")));
    return op;
  }
  _pending = op;
  _framesLeft = _settings.delayFrames;
  if (_framesLeft <= 0) Tick();
  return op;
}

void AuthenticationService::SignOut() {
  Record("SignOut");
  _signedIn = false;
  _playerId.clear();
}

void AuthenticationService::Tick() {
  if (!_pending) return;
  if (--_framesLeft > 0) return;
  auto op = std::move(_pending);
  _pending.reset();
  if (_settings.fail) {
    op->Fail(std::make_exception_ptr(AuthenticationError(_settings.failMessage)));
    return;
  }
  // The state and id are set before Complete, so code that reacts to the completion sees the
  // player signed in.
  _signedIn = true;
  _playerId = fmt::format("local-anonymous-{:04}", ++_sessions);
  op->Complete();
}

void AuthenticationService::Record(const char* call) {
  // Holds the service and call names alone; the player id is not passed on.
  if (_listener) _listener(nlohmann::json{{"service", "authentication"}, {"call", call}});
}

}  // namespace platform
