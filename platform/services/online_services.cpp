/*
 * Simulates the start of the online-services core as a small state machine. InitializeAsync moves
 * it to Initializing, and Tick counts the frames down and ends in Initialized or Failed, which the
 * sign-in and remote-configuration backends check before they accept a request.
 */
#include "platform/services/online_services.hpp"

#include "platform/recording/run_overrides.hpp"
#include "platform/recording/scripted_answers.hpp"

namespace platform {

void OnlineServicesSettings::Read(const engine::JsonReader& r) {
  ReadDelayFrames(r, "delayFrames", delayFrames);
  r.Field("fail", fail);
  r.Field("failMessage", failMessage);
}

OnlineServices::OnlineServices(engine::World& world) : _world(world) {
  RunOverrides::ApplyTo(kOnlineServicesSource, _settings);  // a scenario's answers for this run
}

OnlineServices& OnlineServices::Get() { return engine::World::Current().GetService<OnlineServices>(); }

std::shared_ptr<ServicesOperation> OnlineServices::InitializeAsync() {
  ++_calls;
  // After a failure a new call starts over with a fresh operation; earlier callers keep the failed
  // one with its error.
  if (_operation && _state != ServicesState::Failed) {
    _recording.Call("Initialize", {}, _state == ServicesState::Initialized ? "already initialized" : "pending");
    return _operation;
  }
  _recording.Call("Initialize", {}, "initializing");
  _operation = std::make_shared<ServicesOperation>();
  _state = ServicesState::Initializing;
  // Nothing settles inside this call: delays of 0 and 1 both end on the next tick.
  _framesLeft = _settings.delayFrames;
  return _operation;
}

void OnlineServices::Tick() {
  if (_state != ServicesState::Initializing) return;
  if (--_framesLeft > 0) return;
  // The local copy keeps the operation alive if a reaction to its failure calls InitializeAsync,
  // which replaces _operation.
  auto op = _operation;
  if (_settings.fail) {
    _state = ServicesState::Failed;
    _recording.Notification("InitializeFailed", {{"message", _settings.failMessage}});
    op->Fail(std::make_exception_ptr(ServicesInitializationError(_settings.failMessage)));
  } else {
    _state = ServicesState::Initialized;
    _recording.Notification("Initialized");
    op->Complete();
  }
}

}  // namespace platform
