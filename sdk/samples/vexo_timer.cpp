#include "sdk/samples/vexo_timer.hpp"

namespace vexo {

VexoTimer::~VexoTimer() { DropCurrent(); }

void VexoTimer::StartTimer(int seconds) {
  _enabledTimer = true;
  DropCurrent();
  engine::GameObject& go = engine::GameObject::Create("Timer");
  auto& timer = go.AddComponent<VexoObjectTImer>();
  _tImer = &timer;
  _startRelay = timer.handleStartTimer.Subscribe([this] { Start(); });
  _endRelay = timer.handleCompleteTimer.Subscribe([this] { End(); });
  _tickRelay = timer.handleTick.Subscribe([this](DateTime time) { Tick(time); });
  timer.Init(seconds);
}

void VexoTimer::StopTimer() {
  _enabledTimer = false;
  DropCurrent();
}

void VexoTimer::DropCurrent() {
  VexoObjectTImer* timer = _tImer.TryGet();
  _tImer = nullptr;
  if (timer == nullptr) return;
  // The object goes at the end of the frame; until then a due step of the countdown must not reach
  // this owner any more.
  timer->handleStartTimer.Unsubscribe(_startRelay);
  timer->handleCompleteTimer.Unsubscribe(_endRelay);
  timer->handleTick.Unsubscribe(_tickRelay);
  timer->Destroy();
}

}  // namespace vexo
