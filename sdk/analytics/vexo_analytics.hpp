#pragma once
// The one road of every analytics event: LogEvent stamps the record with the time in app, the UTC
// time (VexoAnalyticsClock) and the run's sequence number, then hands a copy to every OnLogEvent subscriber, synchronously
// and in subscription order. Nothing is queued or retried.
//
// Main thread: LogEvent, the counter and the maps are not synchronised. OnLogEvent may be subscribed
// and unsubscribed from any thread (see VexoAtomicEvent).
#include <cstdint>
#include <string>

#include "sdk/analytics/vexo_atomic_event.hpp"
#include "sdk/analytics/vexo_game_event.hpp"

namespace vexo {

using VexoEventDelegate = VexoDelegate<VexoGameEvent>;

class VexoAnalytics {
 public:
  // 1. makes a map on this copy when the record has none (the caller's record is not changed);
  // 2. adds "timeInApp" (whole seconds in app, decimal digits), 3. "timestamp" (UTC, "MM/dd/yyyy
  // HH:mm:ss"), 4. "sequenceId" (the counter); 5. calls every subscriber with a copy (same map);
  // 6. advances the counter.
  // A stamp key already in the map throws DuplicateKeyError at that stamp: the stamps before it stay,
  // nothing is dispatched and the counter stays. A subscriber's failure propagates to the caller: the
  // subscribers after it are not called and the counter stays. Writes nothing to the log.
  static void LogEvent(VexoGameEvent gameEvent);

  static inline VexoAtomicEvent<VexoGameEvent> OnLogEvent;

  // The "sequenceId" of the next event (0 when the process starts).
  static int32_t SequenceIndex() { return _sequenceIndex; }
  // "MM/dd/yyyy HH:mm:ss" of the analytics clock's UTC time (vexo_analytics_clock.hpp: game time from a
  // fixed epoch in a deterministic world, the system clock in real time), whatever the device's culture.
  static std::string TimestampNow();

 private:
  static inline int32_t _sequenceIndex = 0;
  static const bool _forgottenWithTheRun;  // subscribers and the counter go with engine::ResetRunState
};

}  // namespace vexo
