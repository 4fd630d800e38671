/*
 * Holds one day's received flag in memory and in the save file, and passes a claim on to the hooks
 * listed for that day. GetReward and Reset both change the flag through SetReceived, which updates
 * the two copies together. Hooks hold the asset by shared_ptr while the asset holds them by Ref,
 * so a destroyed item is skipped when a claim is told.
 */
#include "sdk/engage/vexo_daily_reward_so.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <stdexcept>

#include "engine/core/guard.hpp"
#include "platform/savefile/save_file.hpp"
#include "sdk/engage/vexo_daily_reward_involved.hpp"

namespace vexo {

std::string VexoDailyRewardSo::ReceivedKey(int32_t rewardDay) {
  return fmt::format("vexo.jx.days_reward.day_{}.received", rewardDay);
}

// _involveds is left out because those hooks point at the original, and the shared-from-this base
// starts fresh so the copy gets its own owner.
VexoDailyRewardSo::VexoDailyRewardSo(const VexoDailyRewardSo& other)
    : engine::Asset(other),
      std::enable_shared_from_this<VexoDailyRewardSo>(),
      day(other.day),
      CanReceive(other.CanReceive),
      _reseived(other._reseived) {}

void VexoDailyRewardSo::OnCreate() { _reseived = platform::SaveFile::Load(ReceivedKey(day), false); }

void VexoDailyRewardSo::SetReceived(bool value) {
  // Saved first, so if Save throws, the flag in memory keeps its old value.
  platform::SaveFile::Save(ReceivedKey(day), value);
  _reseived = value;
}

void VexoDailyRewardSo::GetReward() {
  SetReceived(true);
  // A hook may unregister while it is told; one that fails does not keep the others from hearing.
  const auto hooks = _involveds;
  for (const auto& hook : hooks)
    if (VexoDailyRewardInvolved* h = hook.TryGet()) engine::Guarded([h] { h->OnReward(); });
}

void VexoDailyRewardSo::Register(VexoDailyRewardInvolved& involved) {
  std::shared_ptr<VexoDailyRewardSo> self = weak_from_this().lock();
  if (!self) throw std::logic_error("VexoDailyRewardSo: a reward asset must be held by a std::shared_ptr to take hooks");
  _involveds.emplace_back(&involved);
  involved._rewardSo = std::move(self);
  involved.OnUpdateUi();
}

void VexoDailyRewardSo::UnRegister(VexoDailyRewardInvolved& involved) {
  std::erase_if(_involveds, [&](const engine::Ref<VexoDailyRewardInvolved>& r) {
    return !r.IsAlive() || r.TryGet() == &involved;
  });
}

void VexoDailyRewardSo::Read(const engine::JsonReader& r) {
  engine::JsonReader dayField = r.Member("day");
  dayField.Read(day);
  if (day < 1) dayField.Fail(fmt::format("expected a day number of 1 or more, got {}", day));
  // Comes last because the save key is built from day: 3 gives
  // "vexo.jx.days_reward.day_3.received".
  OnCreate();
}

}  // namespace vexo
