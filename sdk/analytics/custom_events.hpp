#pragma once
// Funnel (category Funnel), prediction-result (category ML) and A/B-cohort (category ABTest) events.
// No provider of this system acts on these categories; they are still stamped and dispatched.
// Fire-and-forget: a failure goes to the log's exception channel, never to the caller.
#include <cstdint>
#include <optional>
#include <string>

#include "sdk/analytics/vexo_game_event.hpp"

namespace vexo {

class CustomEvents {
 public:
  using Text = std::optional<std::string>;  // std::nullopt: null

  // "funnelStep"; "funnelLabel" unless null (an empty label is added); "funnelValue" when given;
  // "missionID" = levelNum as an integer (level events carry text), when given.
  static void FunnelEvent(int32_t funnelStep, Text funnelLabel = std::nullopt,
                          std::optional<int32_t> funnelValue = std::nullopt,
                          std::optional<int32_t> levelNum = std::nullopt);
  // "modelName", "modelVersion", "modelInput", "modelOutput", each added even when null.
  static void PredictionResult(Text modelName, Text modelVersion, ParamValue modelInput, ParamValue modelOutput);
  // "experimentName", "experimentCohort", each added even when null.
  static void AbCohort(Text experimentName, Text experimentCohort);
};

}  // namespace vexo
