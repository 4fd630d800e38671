/*
 * Drives the time helpers and DateTime with fixed inputs, so that no result depends on when or
 * where the tests run. Tests on the fixture read a clock held in a field, which they move between
 * calls, in a zone set at UTC+2. The DateTime tests at the end pass explicit dates instead, and
 * one of them sets its own zone with summer time.
 */
#include "sdk/foundation/vexo_time.hpp"

#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <limits>

#include <gtest/gtest.h>

#include "sdk/foundation/vexo_date_time.hpp"
#include "sdk/foundation/vexo_unix_time.hpp"

namespace {

using vexo::DateTime;
using vexo::DateTimeKind;

constexpr std::int64_t kSecond = DateTime::TicksPerSecond;

// A clock the test moves by hand, on a device at UTC+2 (no summer time).
class TimeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // POSIX zone strings count offsets west of Greenwich, so -2 here means two hours ahead of UTC.
    // tzset makes the C library take up the new value.
    setenv("TZ", "VXT-2", 1);
    tzset();
    _now = DateTime::UnixEpochTicks + 1'700'000'000 * kSecond;
    // The lambda captures this, so the source must not outlive the fixture; TearDown replaces it
    // with an empty one.
    DateTime::SetUtcNowSource([this] { return _now; });
  }
  void TearDown() override { DateTime::SetUtcNowSource({}); }

  std::int64_t _now = 0;
};

TEST_F(TimeTest, StopwatchesCountSecondsUntilRestarted) {
  EXPECT_EQ(vexo::VexoTime::GetTime("never"), 0.0f);
  vexo::VexoTime::StartTimer("load");
  _now += 2 * kSecond + 5'000'000;
  EXPECT_FLOAT_EQ(vexo::VexoTime::GetTime("load"), 2.5f);
  _now += kSecond;
  EXPECT_FLOAT_EQ(vexo::VexoTime::GetTime("load"), 3.5f);  // keeps running
  vexo::VexoTime::StartTimer("load");
  EXPECT_EQ(vexo::VexoTime::GetTime("load"), 0.0f);
}

TEST_F(TimeTest, CurrentTimeUtcCutsOffTheFractionAndStopsAtTheLargest32BitValue) {
  _now += 9'999'999;
  EXPECT_EQ(vexo::VexoTime::CurrentTimeUtc(), 1'700'000'000);
  // 2^31 seconds is one more than a signed 32-bit value holds, so the result stays at 2147483647
  // instead of wrapping.
  _now = DateTime::UnixEpochTicks + (std::int64_t{1} << 31) * kSecond;  // 2038-01-19T03:14:08Z
  EXPECT_EQ(vexo::VexoTime::CurrentTimeUtc(), std::numeric_limits<std::int32_t>::max());
}

TEST_F(TimeTest, UnixTimeConvertsBothWays) {
  const DateTime date = vexo::VexoUnixTime::ToDateTime(86'400 + 1);
  EXPECT_EQ(date, DateTime::FromParts(1970, 1, 2, 0, 0, 1, 0, DateTimeKind::Utc));
  EXPECT_EQ(vexo::VexoUnixTime::ToUnixTime(date), 86'401);
  EXPECT_EQ(vexo::VexoUnixTime::ToDateTime(-1), DateTime::FromParts(1969, 12, 31, 23, 59, 59, 0, DateTimeKind::Utc));
  // Multiplying this many seconds by the ticks per second would overflow 64 bits; it has to end in
  // the exception.
  EXPECT_THROW(vexo::VexoUnixTime::ToDateTime(std::numeric_limits<std::int64_t>::max()), std::out_of_range);
}

TEST_F(TimeTest, ToUnixTimeReadsLocalAndUnspecifiedDatesAsLocalTimeAndCutsTowardZero) {
  // 02:00:10 on the wall clock is 00:00:10 UTC in this zone, hence 10 for Local and Unspecified
  // but 7210 when the same parts are marked Utc.
  const auto at = [](DateTimeKind kind, std::int64_t fraction) {
    return DateTime::FromParts(1970, 1, 1, 2, 0, 10, fraction, kind);
  };
  EXPECT_EQ(vexo::VexoUnixTime::ToUnixTime(at(DateTimeKind::Local, 9'000'000)), 10);
  EXPECT_EQ(vexo::VexoUnixTime::ToUnixTime(at(DateTimeKind::Unspecified, 0)), 10);
  EXPECT_EQ(vexo::VexoUnixTime::ToUnixTime(at(DateTimeKind::Utc, 0)), 2 * 3600 + 10);
  // Cutting toward zero gives -1; rounding down would give -2.
  const DateTime beforeEpoch(DateTime::UnixEpochTicks - 15'000'000, DateTimeKind::Utc);  // -1.5 s
  EXPECT_EQ(vexo::VexoUnixTime::ToUnixTime(beforeEpoch), -1);
}

TEST(DateTime, CalendarPartsRoundTripAndInvalidDatesThrow) {
  const DateTime date = DateTime::FromParts(2024, 2, 29, 13, 14, 15, 1234, DateTimeKind::Utc);
  EXPECT_EQ(date.Year(), 2024);
  EXPECT_EQ(date.Month(), 2);
  EXPECT_EQ(date.Day(), 29);
  EXPECT_EQ(date.Hour(), 13);
  EXPECT_EQ(date.Minute(), 14);
  EXPECT_EQ(date.Second(), 15);
  EXPECT_EQ(date.FractionTicks(), 1234);
  EXPECT_EQ(DateTime::FromParts(1970, 1, 1, 0, 0, 0).Ticks(), DateTime::UnixEpochTicks);
  EXPECT_EQ(DateTime::FromParts(9999, 12, 31, 23, 59, 59, 9'999'999).Ticks(), DateTime::MaxTicks);
  EXPECT_THROW(DateTime::FromParts(2023, 2, 29, 0, 0, 0), std::out_of_range);
  // 1900 divides by 100 but not by 400, so it is no leap year.
  EXPECT_THROW(DateTime::FromParts(1900, 2, 29, 0, 0, 0), std::out_of_range);
  EXPECT_THROW(DateTime(-1), std::out_of_range);
}

TEST(DateTime, LocalConversionFollowsSummerTime) {
  setenv("TZ", "CET-1CEST,M3.5.0,M10.5.0/3", 1);
  tzset();
  const DateTime winter = DateTime::FromParts(2024, 1, 15, 12, 0, 0, 0, DateTimeKind::Utc);
  const DateTime summer = DateTime::FromParts(2024, 7, 15, 12, 0, 0, 0, DateTimeKind::Utc);
  EXPECT_EQ(winter.ToLocalTime().Hour(), 13);
  EXPECT_EQ(summer.ToLocalTime().Hour(), 14);
  EXPECT_EQ(summer.ToLocalTime().ToUniversalTime(), summer);
  EXPECT_EQ(winter.ToLocalTime().ToUniversalTime(), winter);
}

}  // namespace
