/*
 * Turns the state of the daily rewards into sprites, texts and a button, working the look out
 * again on each redraw so that none is stored. Widgets are optional: a reference that resolves to
 * null is skipped.
 */
#include "sdk/engage/vexo_daily_reward_ui.hpp"

#include <algorithm>
#include <chrono>

#include <fmt/format.h>

#include "sdk/engage/vexo_daily_reward_so.hpp"
#include "sdk/engage/vexo_daily_rewards.hpp"

namespace vexo {

VexoDailyRewardDayUi::Look VexoDailyRewardDayUi::CurrentLook() const {
  if (!_rewardSo) return Look::Waiting;
  // Tested before CanReceive, because a claim leaves that flag set: a day just claimed has both
  // true and must show as Received with its button off.
  if (_rewardSo->Received()) return Look::Received;
  return _rewardSo->CanReceive ? Look::Claimable : Look::Waiting;
}

void VexoDailyRewardDayUi::OnUpdateUi() {
  const Look look = CurrentLook();
  if (engine::Image* image = background.TryGet()) {
    image->SetSprite(look == Look::Received ? receivedSprite : waitingSprite);
    image->SetColor(look == Look::Waiting ? waitingTint : engine::Color{1, 1, 1, 1});
  }
  if (engine::Text* label = dayLabel.TryGet()) label->SetText(fmt::format("Day {}", day));
  if (engine::Text* label = stateLabel.TryGet())
    label->SetText(look == Look::Received ? kReceivedText : look == Look::Claimable ? kClaimableText : kWaitingText);
  if (engine::Button* button = claimButton.TryGet()) button->interactable = look == Look::Claimable;
}

void VexoDailyRewardsPanelUi::Refresh() {
  for (const auto& day : days)
    if (VexoDailyRewardDayUi* item = day.TryGet()) item->OnUpdateUi();
  RefreshStatus();
}

void VexoDailyRewardsPanelUi::RefreshStatus() {
  engine::Text* line = status.TryGet();
  // HasInstance is asked first because Instance would create the singleton.
  if (line == nullptr || !VexoDailyRewards::HasInstance()) return;
  VexoDailyRewards& rewards = *VexoDailyRewards::Instance();
  if (rewards.HasRewards() && !rewards.AllRewardsReceived()) {
    line->SetText(kWaitingRewardText);
  } else if (rewards.AllRewardsReceived()) {
    line->SetText(kAllReceivedText);
  } else {
    // Clamped at 0 so a passed moment shows 00:00:00 rather than negative parts; 3725 seconds give
    // 3725 / 3600 = 1, 62 % 60 = 2 and 3725 % 60 = 5, shown as 01:02:05.
    const auto left = std::max(std::chrono::duration_cast<std::chrono::seconds>(rewards.TimeToNextReward()).count(), std::int64_t{0});
    line->SetText(fmt::format("Next reward in {:02}:{:02}:{:02}", left / 3600, left / 60 % 60, left % 60));
  }
}

}  // namespace vexo
