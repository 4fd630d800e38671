#include "sdk/analytics/vexo_analytics.hpp"

#include <fmt/format.h>

#include "sdk/analytics/vexo_analytics_application.hpp"
#include "sdk/analytics/vexo_analytics_clock.hpp"

#include "engine/core/run_state.hpp"

namespace vexo {

const bool VexoAnalytics::_forgottenWithTheRun = engine::OnResetRunState([] {
  OnLogEvent.Clear();
  _sequenceIndex = 0;
});

std::string VexoAnalytics::TimestampNow() {
  const DateTime now = VexoAnalyticsClock::UtcNow();
  return fmt::format("{:02}/{:02}/{:04} {:02}:{:02}:{:02}", now.Month(), now.Day(), now.Year(), now.Hour(),
                     now.Minute(), now.Second());
}

void VexoAnalytics::LogEvent(VexoGameEvent gameEvent) {
  VexoEventParams& params = gameEvent.Params();  // made on this copy only when the caller had none
  params.Add(EventParam::TimeInApp, std::to_string(VexoAnalyticsApplication::TotalTimeInAppForStamp()));
  params.Add(EventParam::Timestamp, TimestampNow());
  params.Add(EventParam::SequenceId, _sequenceIndex);
  OnLogEvent.Invoke(gameEvent);
  // Counts like a 32-bit integer: wraps after 2^31 - 1 rather than overflowing.
  _sequenceIndex = static_cast<int32_t>(static_cast<uint32_t>(_sequenceIndex) + 1u);
}

}  // namespace vexo
