#include "sdk/analytics/vexo_analytics_clock.hpp"

#include <gtest/gtest.h>

#include "engine/core/run_state.hpp"
#include "engine/core/time.hpp"
#include "sdk/analytics/vexo_analytics.hpp"
#include "tests/support/engine_fixture.hpp"

namespace vexo {
namespace {

// The plain engine fixture: a deterministic world at a fixed dt, and no clock source set.
class VexoAnalyticsClockTest : public engine::testing::EngineFixture {
 protected:
  ~VexoAnalyticsClockTest() override { DateTime::SetUtcNowSource({}); }
};

TEST_F(VexoAnalyticsClockTest, TheFixedEpochIsTheFirstOfJanuary2026) {
  EXPECT_EQ(DateTime(VexoAnalyticsClock::FixedEpochTicks), DateTime::FromParts(2026, 1, 1, 0, 0, 0));
}

// A stepped world stamps game time from the epoch, whatever the system clock says, and time keeps
// going while the game is paused (the unscaled seconds, as the events log's `time`).
TEST_F(VexoAnalyticsClockTest, ASteppedWorldStampsUnscaledGameTimeFromTheEpoch) {
  DateTime::SetUtcNowSource([] { return DateTime::FromParts(2031, 5, 6, 7, 8, 9).Ticks(); });
  ASSERT_TRUE(VexoAnalyticsClock::ReadsGameTime());
  EXPECT_EQ(VexoAnalytics::TimestampNow(), "01/01/2026 00:00:00");
  StepSeconds(61.5);
  EXPECT_EQ(VexoAnalytics::TimestampNow(), "01/01/2026 00:01:01");
  engine::Time::SetTimeScale(0);
  StepSeconds(60);
  EXPECT_EQ(VexoAnalytics::TimestampNow(), "01/01/2026 00:02:01");
  EXPECT_EQ(VexoAnalyticsClock::UtcNow().Kind(), DateTimeKind::Utc);
}

TEST_F(VexoAnalyticsClockTest, ARealTimeWorldReadsTheSystemClock) {
  const DateTime system = DateTime::FromParts(2031, 5, 6, 7, 8, 9, 0, DateTimeKind::Utc);
  DateTime::SetUtcNowSource([&] { return system.Ticks(); });
  GetWorld().SetDeterministic(false);
  EXPECT_FALSE(VexoAnalyticsClock::ReadsGameTime());
  EXPECT_EQ(VexoAnalytics::TimestampNow(), "05/06/2031 07:08:09");
  GetWorld().SetDeterministic(true);
  EXPECT_EQ(VexoAnalytics::TimestampNow(), "01/01/2026 00:00:00");
}

TEST_F(VexoAnalyticsClockTest, ASetSourceWinsUntilTheRunIsReset) {
  const DateTime chosen = DateTime::FromParts(2027, 2, 3, 4, 5, 6, 0, DateTimeKind::Utc);
  VexoAnalyticsClock::SetUtcNowSource([&] { return chosen.Ticks(); });
  EXPECT_FALSE(VexoAnalyticsClock::ReadsGameTime());
  EXPECT_EQ(VexoAnalytics::TimestampNow(), "02/03/2027 04:05:06");
  engine::ResetRunState();
  EXPECT_EQ(VexoAnalytics::TimestampNow(), "01/01/2026 00:00:00");
}

}  // namespace
}  // namespace vexo
