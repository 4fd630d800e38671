#pragma once
// A reward panel built on the daily rewards' two hooks: one VexoDailyRewardDayUi per day and one
// VexoDailyRewardsPanelUi for the panel. Each day shows its number and its state as the daily
// rewards hold it: received, claimable now (its claim button live) or waiting; pressing the button
// claims the day. The panel redraws every day and its status line whenever a claim is made, and the
// status line's time to the next reward every frame.
//
// Both need the daily-rewards singleton, which they never create: a scene that shows the panel holds
// a VexoDailyRewards component (docs/engagement.md). Main thread only.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/world.hpp"
#include "engine/render/sprite.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/ui_elements.hpp"
#include "sdk/engage/vexo_daily_reward_involved.hpp"
#include "sdk/engage/vexo_daily_rewards_involved.hpp"

namespace vexo {

class VexoDailyRewardDayUi : public VexoDailyRewardInvolved {
 public:
  enum class Look { Waiting, Claimable, Received };
  static constexpr const char* kWaitingText = "Later";
  static constexpr const char* kClaimableText = "Claim";
  static constexpr const char* kReceivedText = "Received";

  engine::Ref<engine::Image> background;  // shows receivedSprite once the day is received, else waitingSprite
  engine::Ref<engine::Text> dayLabel;     // "Day <day>"
  engine::Ref<engine::Text> stateLabel;   // one of the three texts above
  engine::Ref<engine::Button> claimButton;  // interactable only while the day can be claimed
  std::shared_ptr<engine::Sprite> receivedSprite;
  std::shared_ptr<engine::Sprite> waitingSprite;
  engine::Color waitingTint{0.55f, 0.55f, 0.55f, 1};  // the background's colour while the day waits (white otherwise)

  // The day's state: Received when its asset is received, Claimable when it can be claimed now,
  // otherwise (also without an asset for the day) Waiting.
  Look CurrentLook() const;
  void OnUpdateUi() override;
  void Clear() override { OnUpdateUi(); }
};

class VexoDailyRewardsPanelUi : public VexoDailyRewardsInvolved {
 public:
  static constexpr const char* kWaitingRewardText = "A reward is waiting";
  static constexpr const char* kAllReceivedText = "Every reward received";

  std::vector<engine::Ref<VexoDailyRewardDayUi>> days;
  engine::Ref<engine::Text> status;  // kWaitingRewardText, kAllReceivedText or "Next reward in hh:mm:ss"

  // Redraws every day and the status line (nothing of the status without a singleton).
  void Refresh();
  // The status line alone, as the daily rewards hold it now.
  void RefreshStatus();
  void OnEnabled() override { Refresh(); }
  void OnDisabled() override {}
  void OnDailyRewardsChanged() override { Refresh(); }

 protected:
  void OnFrameUpdate() override { RefreshStatus(); }  // the time to the next reward counts down
};

}  // namespace vexo
