#pragma once
// The install time and the last login time, kept as date-time text in the key/value save file, and the
// day-N retention check that sends a Custom event keyed "d<days>_retained".
//
// Date-time text is written in one culture-independent form, UTC with a "Z": "2026-03-07T14:05:09Z".
// Reading also takes the forms that earlier builds stored: "MM/dd/yyyy HH:mm:ss" (and the same with
// one-digit month, day or hour and a 12-hour clock with " AM"/" PM"), and "dd.MM.yyyy HH:mm:ss"; a
// text without a zone is UTC. A slash form is always month first.
//
// The loader loads the two texts once, in its first-priority systems stage (it appends LoadLocal to
// that list). Main thread.
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

#include "sdk/foundation/vexo_date_time.hpp"

namespace vexo {

// A stored date-time text that none of the readable forms matches.
class RetentionFormatError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class VexoRetentionDetector {
 public:
  // Plain day numbers (not single bits), as the retention mask is tested.
  enum class DayFlags : int32_t { Day_3 = 3, Day_5 = 5, Day_7 = 7, Day_10 = 10, Day_15 = 15, Day_20 = 20 };

  static constexpr const char* warn_time_travel = "Retention check failed. User went back in time.";
  static constexpr const char* key_event = "d{0}_retained";  // {0}: whole days since install
  static constexpr const char* InstallTimeKey = "GameAnalytics_install_time";
  static constexpr const char* LastLoginTimeKey = "GameAnalytics_last_login_time";

  // The day mask of the check: days pass when they have no bit outside it. 2 (none of the DayFlags)
  // lets days 0 and 2 through.
  static inline DayFlags retentionDayFlags = static_cast<DayFlags>(2);
  static inline std::string last_login_time;
  static inline std::string install_time;

  bool autoLogRetentionEvent = true;  // per-object flag; nothing reads it

  static void LoadLocal();  // both texts from the save file; the empty text when absent
  static void SaveLocal();  // install_time, then last_login_time
  // The text; an empty one is first set to now and saved.
  static std::string GetInstallTime();
  static std::string GetLastLoginTime();
  static void ClearInstallTime();    // now, then SaveLocal
  static void ClearLastLoginTime();  // now, then SaveLocal
  // Formatting here does not depend on the thread's culture; kept for callers, it changes nothing.
  static void InitializeCulture();

  // The retention check. With now before the last login or the install time: the time-travel
  // warning on the engine's log and nothing else. Otherwise, when today's UTC date is after the last
  // login's and the whole days since install pass the mask, sends a Custom event with the one key
  // "d<days>_retained" (null value); then saves now as the last login. A text that cannot be read
  // throws RetentionFormatError before anything is sent or saved.
  static void TryLogRetention();

  // "yyyy-MM-ddTHH:mm:ssZ" of a UTC date-time (the fraction of a second is dropped).
  static std::string FormatDateTime(const DateTime& utc);
  // Any readable form (see the top of this file), as UTC; throws RetentionFormatError naming the text.
  static DateTime ParseDateTime(std::string_view text);
};

}  // namespace vexo
