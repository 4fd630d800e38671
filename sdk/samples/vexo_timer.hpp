#pragma once
// Owner and relay of one countdown: StartTimer makes a scene object "Timer" with a VexoObjectTImer
// and relays its start, ticks and completion through its own three events. Starting again replaces
// the running countdown; StopTimer ends it without a completion. From the moment a countdown is
// replaced or stopped nothing more of it is relayed, even before its object is gone at the end of the
// frame. Destroying the owner destroys its countdown's object too.
#include "engine/core/event.hpp"
#include "engine/core/world.hpp"
#include "sdk/foundation/vexo_date_time.hpp"
#include "sdk/samples/vexo_object_timer.hpp"

namespace vexo {

class VexoTimer {
 public:
  VexoTimer() = default;
  ~VexoTimer();
  VexoTimer(const VexoTimer&) = delete;
  VexoTimer& operator=(const VexoTimer&) = delete;

  engine::Event<> handleStartTimer;
  engine::Event<> handleEndTimer;
  engine::Event<DateTime> handleTickTimer;

  // True from StartTimer until StopTimer (also after the countdown has completed).
  bool EnabledTimer() const { return _enabledTimer; }
  void StartTimer(int seconds);
  void StopTimer();

  // The relays.
  void Start() { handleStartTimer.Invoke(); }
  void End() { handleEndTimer.Invoke(); }
  void Tick(DateTime time) { handleTickTimer.Invoke(time); }

  // The current countdown component, or null.
  VexoObjectTImer* Current() const { return _tImer.TryGet(); }

 private:
  // Takes the relays off the current countdown and destroys its object.
  void DropCurrent();

  engine::Ref<VexoObjectTImer> _tImer;
  engine::SubscriptionId _startRelay = 0;
  engine::SubscriptionId _endRelay = 0;
  engine::SubscriptionId _tickRelay = 0;
  bool _enabledTimer = false;
};

}  // namespace vexo
