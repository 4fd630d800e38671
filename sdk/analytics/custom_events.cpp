/*
 * Each method fills a fresh parameter map inside a callable handed to detail::SendForgotten, so a
 * failure while building the event is kept from the caller just like a failure while sending it.
 * The callables capture the method's arguments by reference, so they have to run before the method
 * returns. None of the methods keeps state between calls.
 */
#include "sdk/analytics/custom_events.hpp"

#include <memory>
#include <utility>

#include "sdk/analytics/vexo_event_senders_internal.hpp"

namespace vexo {

void CustomEvents::FunnelEvent(int32_t funnelStep, Text funnelLabel, std::optional<int32_t> funnelValue,
                               std::optional<int32_t> levelNum) {
  detail::SendForgotten([&] {
    auto params = std::make_shared<VexoEventParams>();
    params->Add(EventParam::FunnelStep, funnelStep);
    if (funnelLabel) params->Add(EventParam::FunnelLabel, *funnelLabel);
    detail::AddWhenGiven(*params, EventParam::FunnelValue, funnelValue);
    detail::AddWhenGiven(*params, EventParam::MissionID, levelNum);
    return detail::MakeEvent(VexoAnalyticsEventType::Funnel, std::move(params));
  });
}

void CustomEvents::PredictionResult(Text modelName, Text modelVersion, ParamValue modelInput, ParamValue modelOutput) {
  detail::SendForgotten([&] {
    auto params = std::make_shared<VexoEventParams>();
    params->Add(EventParam::ModelName, detail::TextParam(modelName));
    params->Add(EventParam::ModelVersion, detail::TextParam(modelVersion));
    // Both values are moved out of the captured arguments, so the callable gives the right event
    // only on its first run; a second run would find them moved from.
    params->Add(EventParam::ModelInput, std::move(modelInput));
    params->Add(EventParam::ModelOutput, std::move(modelOutput));
    return detail::MakeEvent(VexoAnalyticsEventType::ML, std::move(params));
  });
}

void CustomEvents::AbCohort(Text experimentName, Text experimentCohort) {
  detail::SendForgotten([&] {
    auto params = std::make_shared<VexoEventParams>();
    params->Add(EventParam::ExperimentName, detail::TextParam(experimentName));
    params->Add(EventParam::ExperimentCohort, detail::TextParam(experimentCohort));
    return detail::MakeEvent(VexoAnalyticsEventType::ABTest, std::move(params));
  });
}

}  // namespace vexo
