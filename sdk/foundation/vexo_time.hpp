#pragma once
// Named stopwatches on the local clock and the current Unix time. Main thread only.
#include <cstdint>
#include <string>
#include <unordered_map>

namespace vexo {

class VexoTime {
 public:
  // Starts (or restarts) the stopwatch `name` at the current local time.
  static void StartTimer(const std::string& name);
  // Seconds since `name` was started (the stopwatch keeps running); 0 for a name never started.
  static float GetTime(const std::string& name);
  // Whole seconds from 1970-01-01 00:00:00 UTC to now, the fraction cut off; clamped to the
  // 32-bit range (past 2038-01-19 it stays at the largest 32-bit value).
  static std::int32_t CurrentTimeUtc();

 private:
  static std::unordered_map<std::string, std::int64_t>& Timers();  // name -> local start ticks
};

}  // namespace vexo
