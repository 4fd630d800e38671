/*
 * Runs a one-second countdown as a routine that reports through three events. Listeners have to
 * subscribe before Init, as the start event and first tick are raised inside that call.
 */
#include "sdk/samples/vexo_object_timer.hpp"

#include <cstdint>

namespace vexo {

void VexoObjectTImer::Init(int seconds) {
  _seconds = seconds;
  _countdown = engine::StartRoutine(*this, Tick());
}

engine::Routine VexoObjectTImer::Tick() {
  handleStartTimer.Invoke();
  while (_seconds > 0) {
    --_seconds;
    _currentTime = DateTime(static_cast<std::int64_t>(_seconds) * DateTime::TicksPerSecond);
    handleTick.Invoke(_currentTime);
    co_yield _delay;
  }
  handleCompleteTimer.Invoke();
}

void VexoObjectTImer::Destroy() { engine::Destroy(GetGameObject()); }

void VexoObjectTImer::OnDeactivated() {
  // Stopped before the listeners go, and the handle is reset so that it no longer names the
  // stopped routine.
  engine::StopRoutine(_countdown);
  _countdown = {};
  handleTick.Clear();
  handleStartTimer.Clear();
  handleCompleteTimer.Clear();
}

}  // namespace vexo
