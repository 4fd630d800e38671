/*
 * Checks the retention detector, which keeps an install time and a last login time as UTC text,
 * both in static strings and in the save file. LoadLocal fills the strings from the file;
 * TryLogRetention then compares them with the clock, may send a custom event named after the days
 * since install, and saves the new login time. Because the strings are static, clearing the file
 * alone does not reset the detector.
 */
#include "sdk/analytics/vexo_retention_detector.hpp"

#include <gtest/gtest.h>

#include "platform/savefile/save_file.hpp"
#include "tests/sdk/analytics/analytics_recorder.hpp"

namespace vexo {
namespace {

using R = VexoRetentionDetector;
using testing::AnalyticsFixture;
using testing::AnalyticsRecorder;

// The fraction counts ten-millionths of a second, so 2'500'000 stands for a quarter of a second.
DateTime Utc(int y, int mo, int d, int h = 0, int mi = 0, int s = 0, std::int64_t fraction = 0) {
  return DateTime::FromParts(y, mo, d, h, mi, s, fraction, DateTimeKind::Utc);
}

class VexoRetentionDetectorTest : public AnalyticsFixture {
 protected:
  // The fallback text tells a key that was not saved from one saved as an empty string.
  static std::string Saved(const char* key) { return platform::SaveFile::Load(key, "<absent>"); }
  // Install and last login at `when`, as the first check after install leaves them.
  void InstallAt(const DateTime& when) {
    // The clock is set first because the check fills empty texts from it, and loading comes before
    // the check so that saved texts are not taken for missing ones.
    SetUtcNow(when);
    R::LoadLocal();
    R::TryLogRetention();
  }
  // Picks out keys by their leading "d", which none of the three stamps has, and checks on the way
  // that the value is null: the day number is carried by the key itself.
  std::vector<std::string> RetentionKeys(const AnalyticsRecorder& recorder) {
    std::vector<std::string> keys;
    for (const auto& e : recorder.OfType(VexoAnalyticsEventType::Custom))
      for (const auto& [key, value] : e.params)
        if (key.starts_with("d")) {
          keys.push_back(key);
          EXPECT_TRUE(std::holds_alternative<std::nullptr_t>(value)) << key << " carries a null value";
        }
    return keys;
  }
};

TEST_F(VexoRetentionDetectorTest, FirstCheckStoresInstallAndLastLoginAndSendsNothing) {
  AnalyticsRecorder recorder;
  InstallAt(Utc(2026, 3, 7, 14, 5, 9));
  EXPECT_EQ(Saved("GameAnalytics_install_time"), "2026-03-07T14:05:09Z");
  EXPECT_EQ(Saved("GameAnalytics_last_login_time"), "2026-03-07T14:05:09Z");
  EXPECT_TRUE(recorder.Events().empty());

  // Empties the copies in memory, so the texts can come back only from the save file.
  R::install_time.clear();
  R::last_login_time.clear();
  R::LoadLocal();
  EXPECT_EQ(R::install_time, "2026-03-07T14:05:09Z");
  EXPECT_EQ(R::last_login_time, "2026-03-07T14:05:09Z");
}

TEST_F(VexoRetentionDetectorTest, GettersFillOnlyEmptyTexts) {
  SetUtcNow(Utc(2026, 1, 2, 3, 4, 5));
  EXPECT_EQ(R::GetInstallTime(), "2026-01-02T03:04:05Z");
  EXPECT_EQ(Saved("GameAnalytics_install_time"), "2026-01-02T03:04:05Z");
  // Asking for the install time saves both texts, and the last login is still empty then. It is
  // therefore stored as "" and not missing, and the later getter has to treat "" as unset.
  EXPECT_EQ(Saved("GameAnalytics_last_login_time"), "") << "SaveLocal writes both texts";
  AdvanceUtc(60);
  EXPECT_EQ(R::GetInstallTime(), "2026-01-02T03:04:05Z");
  EXPECT_EQ(R::GetLastLoginTime(), "2026-01-02T03:05:05Z");
}

// Two different measures are at work. The gate compares calendar dates with the last login, while
// the day number counts full 24-hour periods since install. From 14:05:09 to 13:00 the next day is
// a new date but under 24 hours, so the number is 0. A number passes if it has no bits outside 2,
// which lets 0 and 2 through and stops 1 and 3.
TEST_F(VexoRetentionDetectorTest, DaysSinceInstallThatPassTheMaskSendOneEvent) {
  struct Case {
    DateTime now;
    std::vector<std::string> keys;
  };
  const Case cases[] = {
      {Utc(2026, 3, 7, 23, 0, 0), {}},                // same date as the last login
      {Utc(2026, 3, 8, 13, 0, 0), {"d0_retained"}},   // 23 hours on: a later date, and day 0 passes
      {Utc(2026, 3, 8, 14, 5, 9), {}},                // day 1 has a bit outside the mask
      {Utc(2026, 3, 9, 14, 5, 9), {"d2_retained"}},   // day 2
      {Utc(2026, 3, 10, 14, 5, 9), {}},               // day 3: 3 has bit 1 outside 2
  };
  for (const auto& c : cases) {
    InstallAt(Utc(2026, 3, 7, 14, 5, 9));
    AnalyticsRecorder recorder;
    SetUtcNow(c.now);
    R::TryLogRetention();
    EXPECT_EQ(RetentionKeys(recorder), c.keys) << R::FormatDateTime(c.now);
    // The login time moves forward in every case, also when no event was sent, and the install
    // time stays fixed.
    EXPECT_EQ(Saved("GameAnalytics_last_login_time"), R::FormatDateTime(c.now));
    EXPECT_EQ(Saved("GameAnalytics_install_time"), "2026-03-07T14:05:09Z");
    // Both the strings and the file are emptied, so the next round starts as a first check after
    // install.
    R::install_time.clear();
    R::last_login_time.clear();
    platform::SaveFile::DeleteAll();
  }
}

TEST_F(VexoRetentionDetectorTest, RetentionEventIsCustomWithTheStamps) {
  InstallAt(Utc(2026, 3, 7, 14, 5, 9));
  AnalyticsRecorder recorder;
  SetUtcNow(Utc(2026, 3, 9, 15, 0, 0));
  R::TryLogRetention();
  ASSERT_EQ(recorder.Events().size(), 1u);
  EXPECT_EQ(recorder.Events()[0].event.VexoAnalyticsEventType, VexoAnalyticsEventType::Custom);
  EXPECT_EQ(recorder.Events()[0].Keys(), (std::vector<std::string>{"d2_retained", "timeInApp", "timestamp", "sequenceId"}));
  // The first check has moved the last login to this date, so the second finds no later date and
  // sends nothing.
  R::TryLogRetention();
  EXPECT_EQ(recorder.Events().size(), 1u) << "once per date";
}

TEST_F(VexoRetentionDetectorTest, AClockSetBackWarnsAndChangesNothing) {
  InstallAt(Utc(2026, 3, 7, 14, 5, 9));
  SetUtcNow(Utc(2026, 3, 10));
  R::TryLogRetention();
  // Created after the check on 10 March, because that one is two full days after install and sends
  // its own event.
  AnalyticsRecorder recorder;
  SetUtcNow(Utc(2026, 3, 9, 12, 0, 0));  // after install, before the last login
  R::TryLogRetention();
  EXPECT_TRUE(LogCapture().Contains(engine::LogType::Warning, "Retention check failed. User went back in time."));
  EXPECT_TRUE(recorder.Events().empty());
  // Keeping the later login time means that checks go on warning until the clock has caught up
  // with it.
  EXPECT_EQ(Saved("GameAnalytics_last_login_time"), "2026-03-10T00:00:00Z");
}

// The separator decides the order of the parts: slashes mean month first, dots mean day first, so
// 03/07 and 07.03 are both 7 March. On the 12-hour clock 12 AM is hour 0 and 12 PM is hour 12.
TEST_F(VexoRetentionDetectorTest, TextsOfEarlierBuildsAreRead) {
  const std::pair<const char*, DateTime> cases[] = {
      {"2026-03-07T14:05:09Z", Utc(2026, 3, 7, 14, 5, 9)},
      {"2026-03-07T14:05:09.25Z", Utc(2026, 3, 7, 14, 5, 9, 2'500'000)},
      {"2026-03-07 14:05:09Z", Utc(2026, 3, 7, 14, 5, 9)},
      {"2026-03-07T14:05:09", Utc(2026, 3, 7, 14, 5, 9)},
      {"03/07/2026 14:05:09", Utc(2026, 3, 7, 14, 5, 9)},  // the invariant general form
      {"3/7/2026 2:05:09 PM", Utc(2026, 3, 7, 14, 5, 9)},  // the US general form
      {"3/7/2026 12:00:00 AM", Utc(2026, 3, 7, 0, 0, 0)},
      {"12/31/2025 12:30:00 PM", Utc(2025, 12, 31, 12, 30, 0)},
      {"07.03.2026 14:05:09", Utc(2026, 3, 7, 14, 5, 9)},  // day-first cultures
  };
  for (const auto& [text, expected] : cases) {
    EXPECT_EQ(R::ParseDateTime(text), expected) << text;
    // Compares whole seconds, since the written form has no fraction and the .25 case would
    // otherwise differ.
    EXPECT_EQ(R::ParseDateTime(R::FormatDateTime(expected)).Ticks() / DateTime::TicksPerSecond,
              expected.Ticks() / DateTime::TicksPerSecond)
        << "the written form reads back: " << text;
  }
  // Covers the limits: month 13, 30 February, hour 13 with PM, hour 24, a zone sign without an
  // offset, and a time without seconds. They throw instead of being adjusted to a nearby date.
  const char* bad[] = {"", "yesterday", "13/07/2026 14:05:09", "2026-02-30T00:00:00Z", "3/7/2026 13:05:09 PM",
                       "3/7/2026 24:00:00", "2026-03-07T14:05:09+", "03/07/2026 14:05"};
  for (const char* text : bad) EXPECT_THROW(R::ParseDateTime(text), RetentionFormatError) << text;
}

TEST_F(VexoRetentionDetectorTest, AnUnreadableTextFailsBeforeSendingOrSaving) {
  // The install time is readable, so the failure comes from the last login text. Parsing happens
  // before sending and saving, which leaves the unreadable text in the file, and the next check
  // will throw again.
  platform::SaveFile::Save("GameAnalytics_install_time", std::string_view("2026-03-01T00:00:00Z"));
  platform::SaveFile::Save("GameAnalytics_last_login_time", std::string_view("not a date"));
  R::LoadLocal();
  AnalyticsRecorder recorder;
  EXPECT_THROW(R::TryLogRetention(), RetentionFormatError);
  EXPECT_TRUE(recorder.Events().empty());
  EXPECT_EQ(Saved("GameAnalytics_last_login_time"), "not a date");
}

}  // namespace
}  // namespace vexo
