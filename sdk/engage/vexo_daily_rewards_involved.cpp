/*
 * Keeps a panel registered while it is enabled, using the same numbered polling waits as the
 * per-day hook. Once the singleton is there, registering, setting _initialized and OnEnabled
 * follow in that order, so OnEnabled can already rely on the first two.
 */
#include "sdk/engage/vexo_daily_rewards_involved.hpp"

#include <chrono>

#include "sdk/engage/vexo_daily_rewards.hpp"

namespace vexo {

namespace {
constexpr auto kRetry = std::chrono::milliseconds(5);  // game time between looks for the singleton
}

void VexoDailyRewardsInvolved::OnActivated() { RegisterWhenReady(++_wait).BindTo(*this).Forget(); }

void VexoDailyRewardsInvolved::OnDeactivated() {
  disabled = true;
  // Runs without waiting for the singleton, so it can come without an earlier OnEnabled when the
  // panel is disabled during its wait.
  OnDisabled();
  UnregisterWhenReady(++_wait).BindTo(*this).Forget();
}

engine::Task<void> VexoDailyRewardsInvolved::RegisterWhenReady(uint64_t wait) {
  disabled = false;
  while (!VexoDailyRewards::HasInstance()) {
    co_await engine::Delay(kRetry);
    if (disabled || !IsActiveAndEnabled() || !Current(wait)) co_return;
  }
  if (disabled || !IsActiveAndEnabled() || !Current(wait)) co_return;
  VexoDailyRewards::Instance()->Register(*this);
  _initialized = true;
  OnEnabled();
}

engine::Task<void> VexoDailyRewardsInvolved::UnregisterWhenReady(uint64_t wait) {
  while (!VexoDailyRewards::HasInstance()) {
    co_await engine::Delay(kRetry);
    if (!disabled || !Current(wait)) co_return;
  }
  VexoDailyRewards::Instance()->UnRegister(*this);
}

}  // namespace vexo
