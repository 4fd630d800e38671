#pragma once
// Level events (category Level; the level kind in the record's EventType). The game's level flow sends
// LevelStart when a level begins and LevelComplete when a completed level is confirmed.
//
// Every sender is fire-and-forget: it builds a new map, logs the event, and the providers have it when
// the sender returns. A failure (a subscriber's, a duplicate stamp) is written to the log's exception
// channel, never thrown to the caller; the event then counts as not sent.
//
// Parameters, in the order added: "missionID" (the level as decimal text), "missionAttempt" (integer),
// then each optional one only when present: "userScore", "missionProgress" (integers, 0 included),
// "reward" (the Reward record itself), "levelCollection1", "levelCollection2", "missionType",
// "missionName" (texts, left out when null or empty).
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "sdk/analytics/vexo_analytics_in_app.hpp"
#include "sdk/analytics/vexo_game_event.hpp"

namespace vexo {

class VexoAnalyticsGame {
 public:
  using EventType = VexoAnalyticsGameEventType;
  using Text = std::optional<std::string>;  // std::nullopt: null
  using RewardPtr = std::shared_ptr<VexoAnalyticsInApp::Reward>;

  static void LevelStart(int32_t level, int32_t attemptNum, std::optional<int32_t> score = std::nullopt,
                         Text levelCollection1 = std::nullopt, Text levelCollection2 = std::nullopt,
                         Text missionType = std::nullopt, Text missionName = std::nullopt);
  static void LevelComplete(int32_t level, int32_t attemptNum, std::optional<int32_t> score = std::nullopt,
                            RewardPtr reward = nullptr, Text levelCollection1 = std::nullopt,
                            Text levelCollection2 = std::nullopt, Text missionType = std::nullopt,
                            Text missionName = std::nullopt, std::optional<int32_t> missionProgress = std::nullopt);
  static void LevelFail(int32_t level, int32_t attemptNum, std::optional<int32_t> score = std::nullopt,
                        Text levelCollection1 = std::nullopt, Text levelCollection2 = std::nullopt,
                        Text missionType = std::nullopt, Text missionName = std::nullopt,
                        std::optional<int32_t> missionProgress = std::nullopt);
  static void LevelRestart(int32_t level, int32_t attemptNum, std::optional<int32_t> score = std::nullopt,
                           Text levelCollection1 = std::nullopt, Text levelCollection2 = std::nullopt,
                           Text missionType = std::nullopt, Text missionName = std::nullopt);
};

}  // namespace vexo
