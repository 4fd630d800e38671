#include "sdk/foundation/vexo_rfc3339_time.hpp"

#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <string>

#include <gtest/gtest.h>

namespace {

using vexo::DateTime;
using vexo::DateTimeKind;
using vexo::VexoRfc3339Time;

constexpr std::int64_t kSecond = DateTime::TicksPerSecond;
constexpr std::int64_t kHour = 3600 * kSecond;

// The device runs at UTC+3 with no summer time, and the clock stands still at a known instant.
class Rfc3339Time : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("TZ", "VXT-3", 1);
    tzset();
    DateTime::SetUtcNowSource([] { return kNow.Ticks(); });
  }
  void TearDown() override { DateTime::SetUtcNowSource({}); }

  static inline const DateTime kNow = DateTime::FromParts(2024, 5, 6, 7, 8, 9, 0, DateTimeKind::Utc);
};

TEST_F(Rfc3339Time, WritesTheSmallestDateAsUtcWhateverItsKind) {
  EXPECT_EQ(VexoRfc3339Time::ToRfc3339(DateTime()), "0001-01-01T00:00:00Z");
  EXPECT_EQ(VexoRfc3339Time::ToRfc3339(DateTime(0, DateTimeKind::Local)), "0001-01-01T00:00:00Z");
}

TEST_F(Rfc3339Time, WritesWholeSecondsAndTheZoneOfTheKind) {
  const auto parts = [](DateTimeKind kind) { return DateTime::FromParts(2024, 2, 29, 23, 4, 5, 9'999'999, kind); };
  EXPECT_EQ(VexoRfc3339Time::ToRfc3339(parts(DateTimeKind::Utc)), "2024-02-29T23:04:05Z");
  EXPECT_EQ(VexoRfc3339Time::ToRfc3339(parts(DateTimeKind::Local)), "2024-02-29T23:04:05+03:00");
  EXPECT_EQ(VexoRfc3339Time::ToRfc3339(parts(DateTimeKind::Unspecified)), "2024-02-29T23:04:05");
  EXPECT_EQ(VexoRfc3339Time::ToRfc3339(DateTime::FromParts(9, 1, 2, 3, 4, 5, 0, DateTimeKind::Utc)),
            "0009-01-02T03:04:05Z");
}

TEST_F(Rfc3339Time, WritesANegativeLocalOffset) {
  setenv("TZ", "VNT3:30", 1);  // UTC-03:30
  tzset();
  EXPECT_EQ(VexoRfc3339Time::ToRfc3339(DateTime::FromParts(2024, 1, 1, 0, 0, 0, 0, DateTimeKind::Local)),
            "2024-01-01T00:00:00-03:30");
}

struct Accepted {
  const char* text;
  std::int64_t utcTicks;
};

TEST_F(Rfc3339Time, ReadsEveryPatternAsTheSameInstantInLocalTime) {
  const std::int64_t base = DateTime::FromParts(2023, 12, 31, 22, 30, 15).Ticks();
  const Accepted cases[] = {
      {"2023-12-31T22:30:15.1234567Z", base + 1'234'567},
      {"2023-12-31T22:30:15.123456Z", base + 1'234'560},
      {"2023-12-31T22:30:15.12345Z", base + 1'234'500},
      {"2023-12-31T22:30:15.1234Z", base + 1'234'000},
      {"2023-12-31T22:30:15.123Z", base + 1'230'000},
      {"2023-12-31T22:30:15.12Z", base + 1'200'000},
      {"2023-12-31T22:30:15.1Z", base + 1'000'000},
      {"2023-12-31T22:30:15Z", base},
      {"2023-12-31T22:30:15.5+01:00", base - kHour + 5'000'000},
      {"2023-12-31T22:30:15-05:30", base + 5 * kHour + 30 * 60 * kSecond},
      {"2024-01-01T01:30:15+03:00", base},
      {"2023-12-31T22:30:15.0000001", base + 1},  // no zone: read as UTC
      {"2023-12-31T22:30:15", base},
      {"2023-12-31 22:30:15Z", base},  // the universal sortable form
  };
  for (const Accepted& c : cases) {
    DateTime result;
    ASSERT_TRUE(VexoRfc3339Time::TryParseRfc3339(c.text, result)) << c.text;
    EXPECT_EQ(result.Kind(), DateTimeKind::Local) << c.text;
    EXPECT_EQ(result.Ticks(), c.utcTicks + 3 * kHour) << c.text;
  }
}

TEST_F(Rfc3339Time, RefusesEveryOtherTextAndGivesTheCurrentLocalTime) {
  const char* refused[] = {
      "",
      "2023-12-31T22:30:15.12345678Z",  // eight fraction digits
      "2023-12-31T22:30:15.Z",
      "2023-12-31T22:30Z",
      "2023-12-31t22:30:15Z",
      "2023-12-31T22:30:15z",
      "2023-12-31 22:30:15",  // the blank form needs its Z
      "2023-12-31 22:30:15+01:00",
      "2023-12-31T22:30:15+0100",
      "2023-12-31T22:30:15+01",
      "2023-12-31T22:30:15+1:00",
      " 2023-12-31T22:30:15Z",
      "2023-12-31T22:30:15Z ",
      "23-12-31T22:30:15Z",
      "2023-13-01T00:00:00Z",
      "2023-02-29T00:00:00Z",
      "0000-01-01T00:00:00Z",
      "2023-12-31T24:00:00Z",
      "2023-12-31T23:60:00Z",
      "2023-12-31T23:59:60Z",
      "2023-12-31T22:30:15+24:00",
      "0001-01-01T00:00:00+01:00",  // before the smallest date
      "2023-12-31T22:30:15Z+01:00",
  };
  for (const char* text : refused) {
    DateTime result(123, DateTimeKind::Utc);
    EXPECT_FALSE(VexoRfc3339Time::TryParseRfc3339(text, result)) << text;
    EXPECT_EQ(result, DateTime(kNow.Ticks() + 3 * kHour, DateTimeKind::Local)) << text;
  }
}

TEST_F(Rfc3339Time, ALeapDayAndTheLargestDateAreRead) {
  DateTime result;
  ASSERT_TRUE(VexoRfc3339Time::TryParseRfc3339("2000-02-29T00:00:00Z", result));
  EXPECT_EQ(result.Day(), 29);
  ASSERT_TRUE(VexoRfc3339Time::TryParseRfc3339("9999-12-31T23:59:59.9999999+14:00", result));
  EXPECT_EQ(result.ToUniversalTime().Ticks(), DateTime::MaxTicks - 14 * kHour);
}

TEST_F(Rfc3339Time, WrittenTextReadsBackAsTheSameInstant) {
  const DateTime local = DateTime::FromParts(2021, 7, 1, 12, 0, 0, 0, DateTimeKind::Local);
  DateTime result;
  ASSERT_TRUE(VexoRfc3339Time::TryParseRfc3339(VexoRfc3339Time::ToRfc3339(local), result));
  EXPECT_EQ(result, local);
}

}  // namespace
