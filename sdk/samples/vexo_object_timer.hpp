#pragma once
// A countdown on its own scene object: Init(n) raises the start, then one tick per second of scaled
// game time with the time left as a date-time (n-1, n-2, ... 0 seconds after 0001-01-01 00:00:00;
// the first at once), then the completion one second after the last tick. Init(0) or less raises
// the start and the completion at once, and no tick. Deactivating the component stops the countdown
// without a completion and removes every listener of its three events.
#include "engine/core/event.hpp"
#include "engine/core/world.hpp"
#include "engine/routine/routine.hpp"
#include "sdk/foundation/vexo_date_time.hpp"

namespace vexo {

class VexoObjectTImer : public engine::Component {
 public:
  engine::Event<> handleStartTimer;
  engine::Event<> handleCompleteTimer;
  engine::Event<DateTime> handleTick;

  // Sets the count and starts the countdown as a timed sequence on this component; its first step
  // (the start and the first tick) runs before Init returns.
  void Init(int seconds);
  // Destroys this component's own scene object (at the end of the frame).
  void Destroy();

  int Seconds() const { return _seconds; }
  DateTime CurrentTime() const { return _currentTime; }

 protected:
  void OnDeactivated() override;

 private:
  engine::Routine Tick();

  int _seconds = 0;
  DateTime _currentTime;
  engine::WaitForSeconds _delay{1.0f};  // one second of scaled game time, for every step
  engine::RoutineHandle _countdown;
};

}  // namespace vexo
