/*
 * Turns the four level calls into events that share one builder. Each public method packs its
 * arguments into a LevelArgs, filling the values it doesn't take with null, and SendLevelEvent
 * makes the parameter map and the event from it. The methods therefore differ only in the kind,
 * the reward and the mission progress they pass on.
 */
#include "sdk/analytics/vexo_analytics_game.hpp"

#include <utility>

#include "sdk/analytics/vexo_event_senders_internal.hpp"

namespace vexo {

namespace {

using detail::AddWhenGiven;
using detail::AddWhenNotEmpty;
using Text = VexoAnalyticsGame::Text;

// The four texts are references to the by-value parameters of the public method, so a LevelArgs
// must not outlive that call. It is filled by position: the texts share one type, so swapping two
// of them, here or in an initializer below, still compiles and puts values under the wrong keys.
struct LevelArgs {
  VexoAnalyticsGameEventType kind;
  int32_t level;
  int32_t attemptNum;
  std::optional<int32_t> score;
  std::optional<int32_t> missionProgress;
  VexoAnalyticsGame::RewardPtr reward;
  const Text& levelCollection1;
  const Text& levelCollection2;
  const Text& missionType;
  const Text& missionName;
};

// The map is built inside the callback, so building it runs under SendForgotten just like the
// send. For example, LevelFail(12, 3, 0) adds "missionID" as the text "12", "missionAttempt" as
// the integer 3 and "userScore" as 0, and leaves out the other optional keys.
void SendLevelEvent(const LevelArgs& args) {
  detail::SendForgotten([&] {
    auto params = std::make_shared<VexoEventParams>();
    params->Add(EventParam::MissionID, std::to_string(args.level));
    params->Add(EventParam::MissionAttempt, args.attemptNum);
    AddWhenGiven(*params, EventParam::UserScore, args.score);
    AddWhenGiven(*params, EventParam::MissionProgress, args.missionProgress);
    if (args.reward) params->Add(EventParam::Reward, MakeObjectParam(args.reward));
    AddWhenNotEmpty(*params, EventParam::LevelCollection1, args.levelCollection1);
    AddWhenNotEmpty(*params, EventParam::LevelCollection2, args.levelCollection2);
    AddWhenNotEmpty(*params, EventParam::MissionType, args.missionType);
    AddWhenNotEmpty(*params, EventParam::MissionName, args.missionName);
    VexoGameEvent gameEvent = detail::MakeEvent(VexoAnalyticsEventType::Level, std::move(params));
    // The map holds no key for the kind, so this field alone tells a start from a completion, a
    // failure or a restart.
    gameEvent.EventType = args.kind;
    return gameEvent;
  });
}

}  // namespace

void VexoAnalyticsGame::LevelStart(int32_t level, int32_t attemptNum, std::optional<int32_t> score,
                                   Text levelCollection1, Text levelCollection2, Text missionType, Text missionName) {
  SendLevelEvent({EventType::Start, level, attemptNum, score, std::nullopt, nullptr, levelCollection1,
                  levelCollection2, missionType, missionName});
}

void VexoAnalyticsGame::LevelComplete(int32_t level, int32_t attemptNum, std::optional<int32_t> score,
                                      RewardPtr reward, Text levelCollection1, Text levelCollection2,
                                      Text missionType, Text missionName, std::optional<int32_t> missionProgress) {
  // The one sender that passes a reward. Moving the pointer hands on the caller's own Reward
  // object, not a copy.
  SendLevelEvent({EventType::Complete, level, attemptNum, score, missionProgress, std::move(reward),
                  levelCollection1, levelCollection2, missionType, missionName});
}

void VexoAnalyticsGame::LevelFail(int32_t level, int32_t attemptNum, std::optional<int32_t> score,
                                  Text levelCollection1, Text levelCollection2, Text missionType, Text missionName,
                                  std::optional<int32_t> missionProgress) {
  SendLevelEvent({EventType::Fail, level, attemptNum, score, missionProgress, nullptr, levelCollection1,
                  levelCollection2, missionType, missionName});
}

void VexoAnalyticsGame::LevelRestart(int32_t level, int32_t attemptNum, std::optional<int32_t> score,
                                     Text levelCollection1, Text levelCollection2, Text missionType,
                                     Text missionName) {
  SendLevelEvent({EventType::Restart, level, attemptNum, score, std::nullopt, nullptr, levelCollection1,
                  levelCollection2, missionType, missionName});
}

}  // namespace vexo
