#pragma once
// The panel hook of a reward panel: registers with the daily rewards when enabled (then OnEnabled) and
// hears every claim through OnDailyRewardsChanged. Disabling calls OnDisabled at once and unregisters.
// The waits for the singleton are those of VexoDailyRewardInvolved (5 ms of game time, never creating
// it, ended by the next enable or disable). Main thread only.
#include <cstdint>

#include "engine/core/world.hpp"
#include "engine/task/task.hpp"

namespace vexo {

class VexoDailyRewardsInvolved : public engine::Component {
 public:
  bool disabled = false;

  virtual void OnEnabled() = 0;
  virtual void OnDisabled() = 0;
  virtual void OnDailyRewardsChanged() {}

  bool Initialized() const { return _initialized; }

 protected:
  void OnActivated() override;
  void OnDeactivated() override;

  bool _initialized = false;

 private:
  engine::Task<void> RegisterWhenReady(uint64_t wait);
  engine::Task<void> UnregisterWhenReady(uint64_t wait);
  bool Current(uint64_t wait) const { return wait == _wait; }

  uint64_t _wait = 0;
};

}  // namespace vexo
