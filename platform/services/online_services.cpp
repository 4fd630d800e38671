#include "platform/services/online_services.hpp"

namespace platform {

OnlineServices::OnlineServices(engine::World& world) : _world(world) {
  _hook = _world.AddPhaseHook(engine::FramePhase::UpdateBegin, [this] { Tick(); });
}

OnlineServices::~OnlineServices() { _world.RemovePhaseHook(_hook); }

OnlineServices& OnlineServices::Get() { return engine::World::Current().GetService<OnlineServices>(); }

std::shared_ptr<ServicesOperation> OnlineServices::InitializeAsync() {
  ++_calls;
  if (_operation && _state != ServicesState::Failed) return _operation;
  _operation = std::make_shared<ServicesOperation>();
  _state = ServicesState::Initializing;
  _framesLeft = _settings.delayFrames;
  return _operation;
}

void OnlineServices::Tick() {
  if (_state != ServicesState::Initializing) return;
  if (--_framesLeft > 0) return;
  auto op = _operation;
  if (_settings.fail) {
    _state = ServicesState::Failed;
    op->Fail(std::make_exception_ptr(ServicesInitializationError(_settings.failMessage)));
  } else {
    _state = ServicesState::Initialized;
    op->Complete();
  }
}

}  // namespace platform
