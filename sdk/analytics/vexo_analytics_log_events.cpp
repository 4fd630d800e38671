/*
 * Sends debug and error messages as events. Both methods build a new map inside the callback given
 * to SendForgotten, and differ in the category and in the severity that only errors carry.
 */
#include "sdk/analytics/vexo_analytics_log_events.hpp"

#include <memory>
#include <utility>

#include "sdk/analytics/vexo_event_senders_internal.hpp"

namespace vexo {

void VexoAnalyticsLogEvents::DebugEvent(Text message) {
  detail::SendForgotten([&] {
    auto params = std::make_shared<VexoEventParams>();
    // The key is added even for a null message, unlike the optional texts of level events.
    params->Add(EventParam::Message, detail::TextParam(message));
    return detail::MakeEvent(VexoAnalyticsEventType::Debug, std::move(params));
  });
}

void VexoAnalyticsLogEvents::ErrorEvent(EventType type, Text message) {
  detail::SendForgotten([&] {
    auto params = std::make_shared<VexoEventParams>();
    params->Add(EventParam::Message, detail::TextParam(message));
    params->Add(EventParam::ErrorType, type);
    return detail::MakeEvent(VexoAnalyticsEventType::Error, std::move(params));
  });
}

}  // namespace vexo
