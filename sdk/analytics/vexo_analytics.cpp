/*
 * Stamps each event with time in app, UTC time and a sequence number, then passes it to the
 * subscribers of OnLogEvent. It also lends out one parameter map that is recycled between events,
 * using the shared_ptr count to tell whether anyone still holds it.
 */
#include "sdk/analytics/vexo_analytics.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <memory>
#include <span>
#include <string_view>

#include "sdk/analytics/vexo_analytics_application.hpp"
#include "sdk/analytics/vexo_analytics_clock.hpp"
#include "sdk/analytics/vexo_event_senders_internal.hpp"

#include "engine/core/run_state.hpp"

namespace vexo {

const bool VexoAnalytics::_forgottenWithTheRun = engine::OnResetRunState([] {
  OnLogEvent.Clear();
  _sequenceIndex = 0;
});

namespace {

// "MM/dd/yyyy HH:mm:ss" into `room` (big enough for any year); its length.
size_t FormatTimestamp(std::span<char, 40> room) {
  const DateTime now = VexoAnalyticsClock::UtcNow();
  const auto end = fmt::format_to_n(room.data(), room.size(), "{:02}/{:02}/{:04} {:02}:{:02}:{:02}", now.Month(),
                                    now.Day(), now.Year(), now.Hour(), now.Minute(), now.Second());
  // format_to_n reports the untruncated length, so it is capped at what was really written. Usual
  // output such as "03/07/2025 09:05:02" has 19 characters; no terminator is added.
  return std::min(end.size, room.size());
}

}  // namespace

namespace detail {

namespace {
std::shared_ptr<VexoEventParams>& KeptParams() {
  static std::shared_ptr<VexoEventParams> kept;
  return kept;
}
}  // namespace

std::shared_ptr<VexoEventParams> ReusedParams() {
  std::shared_ptr<VexoEventParams>& kept = KeptParams();
  // A count of 1 means only the static pointer is left. While an event holds the map the count is
  // higher, so an ad event logged from a subscriber gets a new map.
  if (kept && kept.use_count() == 1) {
    // Needed even though LetGoOfReusedParams clears too: a subscriber may have released the map
    // only later, and old stamps would then collide as duplicate keys.
    kept->Clear();
    return kept;
  }
  kept = std::make_shared<VexoEventParams>();
  // The longest ad steps add four keys, so seven entries fit.
  kept->Reserve(8);  // an ad step's keys and the three stamps
  return kept;
}

void LetGoOfReusedParams() noexcept {
  std::shared_ptr<VexoEventParams>& kept = KeptParams();
  // Drops the values now instead of at the next ad event; a map someone still holds is left
  // untouched.
  if (kept && kept.use_count() == 1) kept->Clear();
}

}  // namespace detail

std::string VexoAnalytics::TimestampNow() {
  std::array<char, 40> room;
  return std::string(room.data(), FormatTimestamp(room));
}

void VexoAnalytics::LogEvent(VexoGameEvent gameEvent) {
  VexoEventParams& params = gameEvent.Params();  // made on this copy only when the caller had none
  std::array<char, 40> text;
  // A 32-bit number needs at most 11 characters, so the conversion cannot run out of room.
  const auto timeInApp = std::to_chars(text.data(), text.data() + text.size(), VexoAnalyticsApplication::TotalTimeInAppForStamp());
  params.AddText(EventParam::TimeInApp, std::string_view(text.data(), static_cast<size_t>(timeInApp.ptr - text.data())));
  params.AddText(EventParam::Timestamp, std::string_view(text.data(), FormatTimestamp(text)));
  params.Add(EventParam::SequenceId, _sequenceIndex);
  OnLogEvent.Invoke(gameEvent);
  // Counts like a 32-bit integer: wraps after 2^31 - 1 rather than overflowing.
  _sequenceIndex = static_cast<int32_t>(static_cast<uint32_t>(_sequenceIndex) + 1u);
}

}  // namespace vexo
