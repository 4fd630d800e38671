#pragma once
// Debug events (category Debug) and error events (category Error), which the GameAnalytics provider
// turns into design and error events. Fire-and-forget: a failure goes to the log's exception channel,
// never to the caller.
#include <optional>
#include <string>

#include "sdk/analytics/vexo_game_event.hpp"

namespace vexo {

class VexoAnalyticsLogEvents {
 public:
  using EventType = VexoAnalyticsLogEventType;  // the error severity
  using Text = std::optional<std::string>;      // std::nullopt: null

  // "message" (null allowed).
  static void DebugEvent(Text message);
  // "message" (null allowed), then "errorType" = the severity, kept as an EventType value.
  static void ErrorEvent(EventType type, Text message);
};

}  // namespace vexo
