/*
 * Ties the type names written in scene and template files to the engagement component classes, and
 * their field and method names to C++ members. The strings are the files' side of the contract:
 * renaming a member needs only its pointer changed here, while changing a string breaks the files
 * that use it.
 */
#include "sdk/engage/engage_components.hpp"

#include "engine/scene/engine_components.hpp"
#include "sdk/engage/vexo_android_exit.hpp"
#include "sdk/engage/vexo_app_review_google_play.hpp"
#include "sdk/engage/vexo_daily_reward_ui.hpp"
#include "sdk/engage/vexo_daily_rewards.hpp"

namespace vexo {

void RegisterEngageComponents(engine::ComponentRegistry& r) {
  // A scene holds the singleton for its reward panel: the hooks never create it.
  r.Register<VexoDailyRewards>("VexoDailyRewards");
  // Registering GiveReward as a method makes it reachable by name, as the day field is.
  r.Register<VexoDailyRewardInvolved>("VexoDailyRewardInvolved")
      .Field("day", &VexoDailyRewardInvolved::day)
      .Method("GiveReward", &VexoDailyRewardInvolved::GiveReward);
  r.Register<VexoDailyRewardDayUi>("VexoDailyRewardDayUi")
      .Field("day", &VexoDailyRewardDayUi::day)
      .Field("background", &VexoDailyRewardDayUi::background)
      .Field("dayLabel", &VexoDailyRewardDayUi::dayLabel)
      .Field("stateLabel", &VexoDailyRewardDayUi::stateLabel)
      .Field("claimButton", &VexoDailyRewardDayUi::claimButton)
      .Field("receivedSprite", &VexoDailyRewardDayUi::receivedSprite)
      .Field("waitingSprite", &VexoDailyRewardDayUi::waitingSprite)
      .Field("waitingTint", &VexoDailyRewardDayUi::waitingTint)
      .Method("GiveReward", &VexoDailyRewardDayUi::GiveReward);
  r.Register<VexoDailyRewardsPanelUi>("VexoDailyRewardsPanelUi")
      .Field("days", &VexoDailyRewardsPanelUi::days)
      .Field("status", &VexoDailyRewardsPanelUi::status);
  // Repeated calls to Review by name start no second flow while one runs, nor any after a recorded
  // success.
  r.Register<VexoAppReviewGooglePlay>("VexoAppReviewGooglePlay").Method("Review", &VexoAppReviewGooglePlay::Review);
  r.Register<VexoAndroidExit>("VexoAndroidExit");
}

}  // namespace vexo
