#include "sdk/foundation/vexo_unix_time.hpp"

#include <stdexcept>

#include <fmt/format.h>

namespace vexo {

DateTime VexoUnixTime::ToDateTime(std::int64_t timestamp) {
  constexpr std::int64_t lowest = (DateTime::MinTicks - DateTime::UnixEpochTicks) / DateTime::TicksPerSecond;
  constexpr std::int64_t highest = (DateTime::MaxTicks - DateTime::UnixEpochTicks) / DateTime::TicksPerSecond;
  if (timestamp < lowest || timestamp > highest) {
    throw std::out_of_range(fmt::format("VexoUnixTime.ToDateTime: timestamp {} is outside years 1 to 9999", timestamp));
  }
  return DateTime(DateTime::UnixEpochTicks + timestamp * DateTime::TicksPerSecond, DateTimeKind::Utc);
}

std::int64_t VexoUnixTime::ToUnixTime(const DateTime& date) {
  return (date.ToUniversalTime().Ticks() - DateTime::UnixEpochTicks) / DateTime::TicksPerSecond;
}

}  // namespace vexo
