#pragma once
// Daily rewards: one claim per local calendar day, through a fixed, ordered cycle of reward days
// (day 1, then day 2, ...). The state lives in the key/value save file:
//   "vexo.daily_rewards.reward_day"   int, the day last claimed (0: nothing claimed in this cycle)
//   "vexo.daily_rewards.last_reward"  date-time, the moment of the last claim
// and one received flag per day (see VexoDailyRewardSo). The moment is stored in the save file's
// date-time form (ISO-8601 UTC text, independent of the device's language); a text value in RFC 3339
// form is read too (a text without a zone is local time). An unreadable moment counts as now.
//
// Rules:
// - A claim is due (HasRewards) when nothing has been claimed in this cycle, or when today's local
//   date is later than the local date of the last claim. A clock set back therefore grants nothing
//   until the date of the last claim has passed; it never grants a day twice.
// - The next claim is always the next day number, however many days were missed.
// - When a new day comes after the last day of the cycle, the cycle starts again in memory (the saved
//   day stays until the next claim) and every reward day's received flag is cleared, so the new cycle
//   grants its rewards again.
// - The state is loaded at creation and again at every resume from pause; claims are saved at once.
// - Without a readable settings asset the singleton offers nothing (HasRewards is false) and fails
//   nowhere later.
// The singleton is not made at start-up: it exists when a scene holds it or when Instance is first
// asked (a per-day hook's GiveReward does). Main thread only.
#include <chrono>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/object.hpp"
#include "sdk/engage/vexo_daily_reward_involved.hpp"
#include "sdk/engage/vexo_daily_rewards_involved.hpp"
#include "sdk/engage/vexo_daily_rewards_settings_so.hpp"
#include "sdk/foundation/vexo_date_time.hpp"
#include "sdk/foundation/vexo_singleton.hpp"

namespace vexo {

class VexoDailyRewards : public VexoSingleton<VexoDailyRewards> {
 public:
  using TimeSpan = std::chrono::duration<std::int64_t, std::ratio<1, DateTime::TicksPerSecond>>;

  static constexpr const char* SystemName = "VexoDailyRewards";
  static constexpr const char* RewardDayKey = "vexo.daily_rewards.reward_day";
  static constexpr const char* LastRewardKey = "vexo.daily_rewards.last_reward";

  // The earliest start-up hook: an information line only; nothing is created.
  static void SubsystemRegistration();

  void LoadRewardsState();
  bool HasRewards() const;
  // Claims `day`: nothing when no claim is due; the error line "Reward not available <day>!" when it
  // is not the next day; otherwise grants it, saves the claim and tells the panel hooks.
  void GiveReward(int32_t day);
  // Starts the cycle again in memory (day 0, last claim now) and clears every day's received flag.
  void ResetRewards();
  bool AllRewardsReceived() const { return _lastRewardedDay >= _rewardsCount; }
  // The last claim + 24 hours - now; negative once that moment has passed.
  TimeSpan TimeToNextReward() const;

  void Register(VexoDailyRewardInvolved& involved);
  void UnRegister(VexoDailyRewardInvolved& involved);
  void Register(VexoDailyRewardsInvolved& involved);
  void UnRegister(VexoDailyRewardsInvolved& involved);
  // OnDailyRewardsChanged on every registered panel hook, in list order.
  void OnChanged();

  const std::shared_ptr<VexoDailyRewardsSettingsSo>& SettingsSo() const { return _settingsSo; }
  const DateTime& LastRewardDateTime() const { return _lastRewardDateTime; }  // local time
  int32_t LastRewardedDay() const { return _lastRewardedDay; }
  int32_t RewardsCount() const { return _rewardsCount; }

 protected:
  void OnCreate() override;
  void OnAppPause(bool paused) override;

 private:
  // The assets of the settings, or none.
  const std::vector<std::shared_ptr<VexoDailyRewardSo>>& Rewards() const;

  std::shared_ptr<VexoDailyRewardsSettingsSo> _settingsSo;
  std::vector<engine::Ref<VexoDailyRewardsInvolved>> _involveds;
  DateTime _lastRewardDateTime;
  int32_t _lastRewardedDay = 0;
  int32_t _rewardsCount = 0;
};

}  // namespace vexo
