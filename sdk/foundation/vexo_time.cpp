#include "sdk/foundation/vexo_time.hpp"

#include <algorithm>
#include <limits>

#include "sdk/foundation/vexo_date_time.hpp"

namespace vexo {

std::unordered_map<std::string, std::int64_t>& VexoTime::Timers() {
  static std::unordered_map<std::string, std::int64_t> timers;
  return timers;
}

void VexoTime::StartTimer(const std::string& name) { Timers()[name] = DateTime::Now().Ticks(); }

float VexoTime::GetTime(const std::string& name) {
  const auto& timers = Timers();
  const auto it = timers.find(name);
  if (it == timers.end()) return 0.0f;
  return static_cast<float>(DateTime::Now().Ticks() - it->second) / static_cast<float>(DateTime::TicksPerSecond);
}

std::int32_t VexoTime::CurrentTimeUtc() {
  const std::int64_t seconds = (DateTime::UtcNow().Ticks() - DateTime::UnixEpochTicks) / DateTime::TicksPerSecond;
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(seconds, std::numeric_limits<std::int32_t>::min(),
                                                            std::numeric_limits<std::int32_t>::max()));
}

}  // namespace vexo
