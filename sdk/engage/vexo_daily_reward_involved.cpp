/*
 * Ties one day's item to the daily-rewards singleton through two polling coroutines, one that
 * registers and one that unregisters. After each delay both compare their own number with _wait,
 * so the newest enable or disable wins. Claims go out by day number and come back through
 * OnReward.
 */
#include "sdk/engage/vexo_daily_reward_involved.hpp"

#include <chrono>

#include "sdk/engage/vexo_daily_rewards.hpp"

namespace vexo {

namespace {
constexpr auto kRetry = std::chrono::milliseconds(5);  // game time between looks for the singleton
}

void VexoDailyRewardInvolved::OnActivated() { RegisterWhenReady(++_wait).BindTo(*this).Forget(); }

void VexoDailyRewardInvolved::OnDeactivated() {
  disabled = true;
  UnregisterWhenReady(++_wait).BindTo(*this).Forget();
}

engine::Task<void> VexoDailyRewardInvolved::RegisterWhenReady(uint64_t wait) {
  disabled = false;
  while (!VexoDailyRewards::HasInstance()) {
    co_await engine::Delay(kRetry);
    if (disabled || !IsActiveAndEnabled() || !Current(wait)) co_return;
  }
  if (disabled || !IsActiveAndEnabled() || !Current(wait)) co_return;
  // Set before Register, which calls Clear and may call OnUpdateUi before it returns, so both
  // already see Initialized() as true.
  _initialized = true;
  VexoDailyRewards::Instance()->Register(*this);
}

engine::Task<void> VexoDailyRewardInvolved::UnregisterWhenReady(uint64_t wait) {
  while (!VexoDailyRewards::HasInstance()) {
    co_await engine::Delay(kRetry);
    if (!disabled || !Current(wait)) co_return;
  }
  VexoDailyRewards::Instance()->UnRegister(*this);
}

void VexoDailyRewardInvolved::OnReward() {
  if (_initialized) OnUpdateUi();
}

void VexoDailyRewardInvolved::GiveReward() {
  if (VexoDailyRewards* rewards = VexoDailyRewards::Instance()) rewards->GiveReward(day);
}

// Only swaps the asset: `day` and the registration stay as they were, and a later Register by day
// number can replace it.
void VexoDailyRewardInvolved::Setup(std::shared_ptr<VexoDailyRewardSo> rewardSo) {
  _rewardSo = std::move(rewardSo);
  OnUpdateUi();
}

}  // namespace vexo
