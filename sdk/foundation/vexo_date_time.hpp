#pragma once
// A calendar date and time of day: 100-nanosecond ticks counted from 0001-01-01 00:00:00, and a
// kind that says which clock the ticks are read on (UTC, the device's local time, or unknown).
// Years 1 to 9999. The local time zone is the process's (TZ); the current time comes from the system
// clock unless a test replaces it with SetUtcNowSource.
#include <cstdint>
#include <functional>

namespace vexo {

enum class DateTimeKind { Unspecified, Utc, Local };

class DateTime {
 public:
  static constexpr std::int64_t TicksPerSecond = 10'000'000;
  static constexpr std::int64_t TicksPerDay = 86'400 * TicksPerSecond;
  static constexpr std::int64_t MinTicks = 0;                        // 0001-01-01 00:00:00
  static constexpr std::int64_t MaxTicks = 3'155'378'975'999'999'999;  // 9999-12-31 23:59:59.9999999
  static constexpr std::int64_t UnixEpochTicks = 621'355'968'000'000'000;  // 1970-01-01 00:00:00

  constexpr DateTime() = default;
  // Throws std::out_of_range for ticks outside MinTicks..MaxTicks.
  explicit DateTime(std::int64_t ticks, DateTimeKind kind = DateTimeKind::Unspecified);
  // From calendar parts; `fractionTicks` is 0..9'999'999. Throws std::out_of_range for an invalid date.
  static DateTime FromParts(int year, int month, int day, int hour, int minute, int second,
                            std::int64_t fractionTicks = 0, DateTimeKind kind = DateTimeKind::Unspecified);
  static bool IsValidDate(int year, int month, int day);

  static DateTime UtcNow();
  static DateTime Now();  // local time
  // Replaces the system clock: the function returns the current UTC ticks. An empty function
  // restores the system clock.
  static void SetUtcNowSource(std::function<std::int64_t()> source);

  std::int64_t Ticks() const { return _ticks; }
  DateTimeKind Kind() const { return _kind; }
  int Year() const;
  int Month() const;
  int Day() const;
  int Hour() const;
  int Minute() const;
  int Second() const;
  std::int64_t FractionTicks() const { return _ticks % TicksPerSecond; }  // below one second

  // A local or unspecified date is taken as local time; the result is clamped to the valid range.
  DateTime ToUniversalTime() const;
  // A UTC or unspecified date is taken as UTC; the result is clamped to the valid range.
  DateTime ToLocalTime() const;
  // The local zone's offset from UTC at this date, in ticks (a UTC date is read as UTC, any
  // other kind as local time).
  std::int64_t LocalUtcOffsetTicks() const;

  bool operator==(const DateTime&) const = default;

 private:
  std::int64_t _ticks = 0;
  DateTimeKind _kind = DateTimeKind::Unspecified;
};

}  // namespace vexo
