#pragma once
// RFC 3339 date-time text: written as "yyyy-MM-ddTHH:mm:ssK" and read from a fixed list of exact
// patterns (see TryParseRfc3339).
#include <string>
#include <string_view>

#include "sdk/foundation/vexo_date_time.hpp"

namespace vexo {

class VexoRfc3339Time {
 public:
  // "0001-01-01T00:00:00Z" for the smallest date (ticks 0, any kind); otherwise
  // "yyyy-MM-ddTHH:mm:ss" without the fraction, then "Z" for UTC, "+hh:mm"/"-hh:mm" (the local
  // zone's offset at that date) for local, nothing for unspecified.
  static std::string ToRfc3339(const DateTime& date);

  // Reads `text` against these patterns exactly (the first match wins; K is "Z", "+hh:mm",
  // "-hh:mm" or nothing):
  //   yyyy-MM-ddTHH:mm:ss.fffffffK  ... down to one fraction digit: yyyy-MM-ddTHH:mm:ss.fK
  //   yyyy-MM-ddTHH:mm:ssK
  //   yyyy-MM-dd HH:mm:ssZ          (the universal sortable form)
  //   yyyy-MM-ddTHH:mm:ss           (the sortable form)
  // A text with "Z" or an offset names a UTC instant; a text without a zone is read as UTC.
  // On success `result` is that instant in local time and the call returns true. When the text
  // is empty or matches no pattern, `result` is the current local time and the call returns false.
  static bool TryParseRfc3339(std::string_view text, DateTime& result);

 private:
  static constexpr std::string_view MinDateText = "0001-01-01T00:00:00Z";
};

}  // namespace vexo
