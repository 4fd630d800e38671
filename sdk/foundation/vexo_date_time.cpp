/*
 * Converts between tick counts and calendar dates, and between UTC and the process's local zone.
 * Dates pass through a day count relative to 1970, which DaysFromCivil and CivilFromDays compute
 * in opposite directions. The current time comes from a replaceable source shared by the whole
 * process, or from the system clock when that source is empty. Local time is derived from UTC with
 * the offset the C library reports. Results computed from the clock or an offset are clamped
 * before construction, because the constructor throws outside the valid range.
 */
#include "sdk/foundation/vexo_date_time.hpp"

#include <algorithm>
#include <chrono>
#include <ctime>
#include <stdexcept>
#include <utility>

#include <fmt/format.h>

namespace vexo {
namespace {

// DaysFromCivil(1, 1, 1) gives -719162, so adding this makes 0001-01-01 day 0 of the tick scale.
constexpr std::int64_t DaysFrom0001To1970 = 719'162;

std::function<std::int64_t()>& UtcNowSource() {
  static std::function<std::int64_t()> source;
  return source;
}

// Days since 1970-01-01 of a proleptic Gregorian date (H. Hinnant's civil-date algorithm).
std::int64_t DaysFromCivil(std::int64_t y, int m, int d) {
  // Years are counted from March, so a leap day falls at the very end of its year and never shifts
  // a later month.
  y -= m <= 2 ? 1 : 0;
  const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
  const std::int64_t yoe = y - era * 400;
  const std::int64_t mp = m > 2 ? m - 3 : m + 9;
  // The fraction gives the days before month mp, with March as 0: mp 1 (April) gives 31, mp 2
  // (May) gives 61.
  const std::int64_t doy = (153 * mp + 2) / 5 + d - 1;
  const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146'097 + doe - 719'468;
}

struct Civil {
  int year;
  int month;
  int day;
};

Civil CivilFromDays(std::int64_t z) {
  z += 719'468;
  const std::int64_t era = (z >= 0 ? z : z - 146'096) / 146'097;
  const std::int64_t doe = z - era * 146'097;
  // The divisions take out the leap days before dividing by 365. On the last day of an era, doe
  // 146096, this is (146096 - 100 + 4 - 1) / 365 = 399; without the last term it would be 400, a
  // year outside the era.
  const std::int64_t yoe = (doe - doe / 1460 + doe / 36'524 - doe / 146'096) / 365;
  const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const std::int64_t mp = (5 * doy + 2) / 153;
  const std::int64_t d = doy - (153 * mp + 2) / 5 + 1;
  const std::int64_t m = mp < 10 ? mp + 3 : mp - 9;
  const std::int64_t y = yoe + era * 400 + (m <= 2 ? 1 : 0);
  return {static_cast<int>(y), static_cast<int>(m), static_cast<int>(d)};
}

Civil CivilOf(std::int64_t ticks) { return CivilFromDays(ticks / DateTime::TicksPerDay - DaysFrom0001To1970); }

std::int64_t Clamp(std::int64_t ticks) { return std::clamp(ticks, DateTime::MinTicks, DateTime::MaxTicks); }

// Rounds down, where plain division rounds toward zero. One tick before 1970 must be second -1,
// not 0.
std::int64_t FloorDiv(std::int64_t a, std::int64_t b) { return a / b - ((a % b != 0 && (a < 0) != (b < 0)) ? 1 : 0); }

// Offset of the local zone from UTC at the UTC instant `utcTicks`, in ticks.
std::int64_t OffsetAtUtc(std::int64_t utcTicks) {
  const auto seconds = static_cast<std::time_t>(FloorDiv(utcTicks - DateTime::UnixEpochTicks, DateTime::TicksPerSecond));
  std::tm local{};
  if (localtime_r(&seconds, &local) == nullptr) return 0;
  return static_cast<std::int64_t>(local.tm_gmtoff) * DateTime::TicksPerSecond;
}

// UTC ticks of a local wall-clock time. A time that the clocks skipped, or that they showed twice,
// takes the smaller of the two offsets around the change (for a summer-time zone: standard time).
std::int64_t LocalToUtc(std::int64_t localTicks) {
  const std::int64_t first = OffsetAtUtc(localTicks);
  const std::int64_t second = OffsetAtUtc(localTicks - first);
  return localTicks - std::min(first, second);
}

}  // namespace

DateTime::DateTime(std::int64_t ticks, DateTimeKind kind) : _ticks(ticks), _kind(kind) {
  if (ticks < MinTicks || ticks > MaxTicks) throw std::out_of_range(fmt::format("DateTime: ticks {} are out of range", ticks));
}

bool DateTime::IsValidDate(int year, int month, int day) {
  if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1) return false;
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  // The month has passed the range check above, so the table index stays within 0 to 11.
  const int last = month == 2 && leap ? 29 : kDays[month - 1];
  return day <= last;
}

DateTime DateTime::FromParts(int year, int month, int day, int hour, int minute, int second,
                             std::int64_t fractionTicks, DateTimeKind kind) {
  // Must precede the day arithmetic, which rolls invalid days over silently: 30 February 2023
  // would become 2 March.
  if (!IsValidDate(year, month, day) || hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 ||
      second > 59 || fractionTicks < 0 || fractionTicks >= TicksPerSecond) {
    throw std::out_of_range(fmt::format("DateTime: {:04}-{:02}-{:02} {:02}:{:02}:{:02} is not a valid date", year,
                                        month, day, hour, minute, second));
  }
  const std::int64_t days = DaysFromCivil(year, month, day) + DaysFrom0001To1970;
  const std::int64_t seconds = (static_cast<std::int64_t>(hour) * 60 + minute) * 60 + second;
  return DateTime(days * TicksPerDay + seconds * TicksPerSecond + fractionTicks, kind);
}

DateTime DateTime::UtcNow() {
  // An installed source wins; its out-of-range ticks are clamped instead of throwing.
  if (const auto& source = UtcNowSource()) return DateTime(Clamp(source()), DateTimeKind::Utc);
  const auto since = std::chrono::system_clock::now().time_since_epoch();
  const auto ticks = std::chrono::duration_cast<std::chrono::duration<std::int64_t, std::ratio<1, TicksPerSecond>>>(since);
  return DateTime(Clamp(UnixEpochTicks + ticks.count()), DateTimeKind::Utc);
}

DateTime DateTime::Now() { return UtcNow().ToLocalTime(); }

void DateTime::SetUtcNowSource(std::function<std::int64_t()> source) { UtcNowSource() = std::move(source); }

int DateTime::Year() const { return CivilOf(_ticks).year; }
int DateTime::Month() const { return CivilOf(_ticks).month; }
int DateTime::Day() const { return CivilOf(_ticks).day; }
// Ticks are never negative and start at midnight, so remainders give the time of day directly.
int DateTime::Hour() const { return static_cast<int>(_ticks % TicksPerDay / (3600 * TicksPerSecond)); }
int DateTime::Minute() const { return static_cast<int>(_ticks % (3600 * TicksPerSecond) / (60 * TicksPerSecond)); }
int DateTime::Second() const { return static_cast<int>(_ticks % (60 * TicksPerSecond) / TicksPerSecond); }

DateTime DateTime::ToUniversalTime() const {
  if (_kind == DateTimeKind::Utc) return *this;
  return DateTime(Clamp(LocalToUtc(_ticks)), DateTimeKind::Utc);
}

DateTime DateTime::ToLocalTime() const {
  if (_kind == DateTimeKind::Local) return *this;
  // Near either end of the range the offset can push the sum outside it.
  return DateTime(Clamp(_ticks + OffsetAtUtc(_ticks)), DateTimeKind::Local);
}

std::int64_t DateTime::LocalUtcOffsetTicks() const {
  if (_kind == DateTimeKind::Utc) return OffsetAtUtc(_ticks);
  return _ticks - LocalToUtc(_ticks);
}

}  // namespace vexo
