#pragma once
// Conversions between Unix time (seconds from 1970-01-01 00:00:00 UTC) and dates.
#include <cstdint>

#include "sdk/foundation/vexo_date_time.hpp"

namespace vexo {

class VexoUnixTime {
 public:
  // A UTC date `timestamp` seconds after the epoch; throws std::out_of_range past years 1..9999.
  static DateTime ToDateTime(std::int64_t timestamp);
  // Seconds from the epoch to `date` (a local or unspecified date is taken as local time), the
  // fraction cut off toward zero.
  static std::int64_t ToUnixTime(const DateTime& date);
};

}  // namespace vexo
