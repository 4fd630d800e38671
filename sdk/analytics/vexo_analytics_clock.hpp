#pragma once
// Where analytics reads the time of day: the "timestamp" stamp of every event (VexoAnalytics::LogEvent).
//
// - A deterministic world (stepped at a fixed dt: the headless runner, tests) reads game time: the fixed
//   epoch 2026-01-01 00:00:00 UTC plus the world's unscaled seconds since start (the `time` of the
//   `--events` log), so the same flags and seed stamp the same times in every run.
// - A real-time world (the window) and code that runs without a world read the system's UTC clock
//   (DateTime::UtcNow).
// - A source set with SetUtcNowSource replaces both (tests that need a given time of day).
//
// Retention keeps reading the calendar (DateTime::UtcNow): its install and login dates are saved across
// runs and compared in days, which a clock that restarts at the epoch with every run would break.
// Main thread only.
#include <cstdint>
#include <functional>

#include "sdk/foundation/vexo_date_time.hpp"

namespace vexo {

class VexoAnalyticsClock {
 public:
  // 2026-01-01 00:00:00 UTC in DateTime ticks: where game time starts in a deterministic world.
  static constexpr std::int64_t FixedEpochTicks = DateTime::UnixEpochTicks + 1'767'225'600 * DateTime::TicksPerSecond;

  // The current UTC time as analytics stamps it (see the file comment).
  static DateTime UtcNow();
  // True when UtcNow reads game time (a deterministic world and no source set).
  static bool ReadsGameTime();

  // Replaces the clock: the function returns the current UTC ticks. An empty function restores the
  // choice above. Forgotten with the run (engine::ResetRunState).
  static void SetUtcNowSource(std::function<std::int64_t()> source);
};

}  // namespace vexo
