#pragma once
// The per-day hook of a reward panel: the component of one day's item. It registers with the daily
// rewards when it is enabled and unregisters when it is disabled; an item's own subclass draws the day
// in OnUpdateUi and Clear, and its claim button calls GiveReward.
//
// Registration never creates the daily-rewards singleton: while there is none, the hook looks again
// every 5 ms of game time (at the update timing) and gives up as soon as it is disabled or enabled
// again. Each enable or disable starts a new wait and ends the one before, so a quick off-on never
// registers a hook twice. Main thread only.
#include <cstdint>
#include <memory>

#include "engine/core/world.hpp"
#include "engine/task/task.hpp"
#include "sdk/engage/vexo_daily_reward_so.hpp"

namespace vexo {

class VexoDailyRewardInvolved : public engine::Component {
 public:
  int32_t day = 0;        // the day this item shows
  bool disabled = false;  // set when disabled, cleared when a registration wait starts

  // Called by the day's asset when the day has been received: OnUpdateUi once registered.
  virtual void OnReward();
  virtual void OnUpdateUi() {}
  virtual void Clear() {}

  // Claims this item's day (creates the daily-rewards singleton when there is none).
  void GiveReward();
  // Makes `rewardSo` this item's reward, then OnUpdateUi.
  void Setup(std::shared_ptr<VexoDailyRewardSo> rewardSo);

  bool Initialized() const { return _initialized; }
  const std::shared_ptr<VexoDailyRewardSo>& RewardSo() const { return _rewardSo; }

 protected:
  void OnActivated() override;
  void OnDeactivated() override;

  bool _initialized = false;  // set at the first registration, never cleared
  std::shared_ptr<VexoDailyRewardSo> _rewardSo;

 private:
  friend class VexoDailyRewardSo;
  engine::Task<void> RegisterWhenReady(uint64_t wait);
  engine::Task<void> UnregisterWhenReady(uint64_t wait);
  bool Current(uint64_t wait) const { return wait == _wait; }

  uint64_t _wait = 0;  // the latest enable or disable; an older wait ends
};

}  // namespace vexo
