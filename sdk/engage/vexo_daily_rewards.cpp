/*
 * Decides which reward day can be claimed, grants it and keeps the result in the save file.
 * LoadRewardsState rebuilds the state in memory at creation and on resume and marks the claimable
 * day; GiveReward advances that state, runs the matching assets, saves and then tells the panel
 * hooks. Claims are compared by local calendar date while the save file holds instants, so small
 * helpers convert between the two. Per-day hooks are handed to the assets of their day; panel
 * hooks are listed here.
 */
#include "sdk/engage/vexo_daily_rewards.hpp"

#include "platform/events/event_log.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <chrono>
#include <limits>
#include <string>

#include "engine/assets/resources.hpp"
#include "engine/core/guard.hpp"
#include "engine/log/log.hpp"
#include "platform/savefile/save_file.hpp"
#include "sdk/foundation/vexo_log.hpp"
#include "sdk/foundation/vexo_rfc3339_time.hpp"

namespace vexo {

namespace {

using Ticks = VexoDailyRewards::TimeSpan;

DateTime ClampedUtc(std::int64_t ticks) {
  return DateTime(std::clamp(ticks, DateTime::MinTicks, DateTime::MaxTicks), DateTimeKind::Utc);
}

// The save file's date-time (a system-clock instant) as local time, and back.
DateTime FromSaved(platform::DateTime saved) {
  // floor rounds towards the past also before 1970, where duration_cast would round towards zero
  // and give a later instant.
  const auto since = std::chrono::floor<Ticks>(saved.time_since_epoch()).count();
  return ClampedUtc(DateTime::UnixEpochTicks + since).ToLocalTime();
}

platform::DateTime ToSaved(const DateTime& date) {
  // The system clock counts nanoseconds from 1970 in 64 bits (years 1678 to 2261): clamp into them.
  using Clock = platform::DateTime::duration;
  constexpr std::int64_t perTick = std::chrono::duration_cast<Clock>(Ticks(1)).count();
  constexpr std::int64_t limit = std::numeric_limits<std::int64_t>::max() / perTick;
  // Without the clamp, a date far from 1970 would overflow when the cast below multiplies it by
  // perTick.
  const std::int64_t since = std::clamp(date.ToUniversalTime().Ticks() - DateTime::UnixEpochTicks, -limit, limit);
  return platform::DateTime(std::chrono::duration_cast<Clock>(Ticks(since)));
}

// A text in RFC 3339 form; one without "Z" or an offset is local wall-clock time.
bool ParseText(std::string_view text, DateTime& result) {
  DateTime parsed;
  if (!VexoRfc3339Time::TryParseRfc3339(text, parsed)) return false;
  // Date and time to the second take 19 characters, so the search starts there and the dashes of
  // the date are not taken for an offset: "2024-05-01T08:00:00" is local, the same text with
  // "+02:00" is zoned.
  const bool zoned = text.size() > 19 && text.find_first_of("Zz+-", 19) != std::string_view::npos;
  result = zoned ? parsed : DateTime(parsed.ToUniversalTime().Ticks(), DateTimeKind::Local);
  return true;
}

DateTime LoadLastReward() {
  const DateTime now = DateTime::Now();
  if (!platform::SaveFile::KeyExists(VexoDailyRewards::LastRewardKey)) return now;
  // The earliest time point serves as the mark for "not read as a date-time", so the text form is
  // tried only when the first read returns it.
  constexpr platform::DateTime unread = platform::DateTime::min();
  const platform::DateTime saved = platform::SaveFile::Load(VexoDailyRewards::LastRewardKey, unread);
  if (saved != unread) return FromSaved(saved);
  DateTime fromText;
  if (ParseText(platform::SaveFile::Load(VexoDailyRewards::LastRewardKey, ""), fromText)) return fromText;
  engine::Log::Warning(fmt::format("{}: the time of the last reward under '{}' cannot be read; now is used",
                                   VexoDailyRewards::SystemName, VexoDailyRewards::LastRewardKey));
  return now;
}

// Whole days since 0001-01-01 of the local calendar date.
std::int64_t LocalDate(const DateTime& date) { return date.ToLocalTime().Ticks() / DateTime::TicksPerDay; }

const std::vector<std::shared_ptr<VexoDailyRewardSo>> kNoRewards;

}  // namespace

void VexoDailyRewards::SubsystemRegistration() { VexoLog::Log(SystemName, "SubsystemRegistration"); }

void VexoDailyRewards::OnCreate() {
  VexoSingleton::OnCreate();
  _lastRewardDateTime = DateTime::Now();
  try {
    _settingsSo = engine::Resources::Load<VexoDailyRewardsSettingsSo>(VexoDailyRewardsSettingsSo::ResourceName);
  } catch (const std::exception& e) {  // a malformed file or an asset of another type
    VexoLog::LogError(SystemName, e.what());
    _settingsSo = nullptr;
  }
  if (!_settingsSo) {
    VexoLog::LogError(SystemName, "JXGameSettings Not Loaded == null");
    return;
  }
  LoadRewardsState();
}

void VexoDailyRewards::OnAppPause(bool paused) {
  if (!paused) LoadRewardsState();
}

const std::vector<std::shared_ptr<VexoDailyRewardSo>>& VexoDailyRewards::Rewards() const {
  return _settingsSo ? _settingsSo->rewards : kNoRewards;
}

void VexoDailyRewards::LoadRewardsState() {
  if (!_settingsSo) return;
  _lastRewardDateTime = LoadLastReward();
  _lastRewardedDay = platform::SaveFile::Load(RewardDayKey, 0);
  if (_lastRewardedDay < 0) {
    engine::Log::Warning(fmt::format("{}: the saved day {} under '{}' is below 0; 0 is used", SystemName,
                                     _lastRewardedDay, RewardDayKey));
    _lastRewardedDay = 0;
  }
  _rewardsCount = static_cast<int32_t>(Rewards().size());
  // Needs the count and the day set above: 7 of 7 claimed yesterday restarts the cycle, while 7
  // claimed today is left alone until the date changes.
  if (HasRewards() && _lastRewardedDay >= _rewardsCount) ResetRewards();
  // Asked after the possible reset, when the day is 0 and day 1 becomes claimable; a saved 3 from
  // yesterday makes it day 4.
  const bool due = HasRewards();
  for (const auto& reward : Rewards()) reward->CanReceive = due && reward->day == _lastRewardedDay + 1;
}

bool VexoDailyRewards::HasRewards() const {
  if (!_settingsSo) return false;
  // Needed ahead of the date test: with nothing saved, the last claim is loaded as now, so today
  // would not be later than it.
  if (_lastRewardedDay == 0) return true;
  // After a claim at 23:50, 00:10 on the next day is already a later date, so a claim is due after
  // 20 minutes.
  return LocalDate(DateTime::Now()) > LocalDate(_lastRewardDateTime);
}

void VexoDailyRewards::ResetRewards() {
  _lastRewardedDay = 0;
  _lastRewardDateTime = DateTime::Now();
  for (const auto& reward : Rewards())
    if (reward->Received()) reward->Reset();
}

void VexoDailyRewards::GiveReward(int32_t day) {
  if (!HasRewards()) return;
  if (day != _lastRewardedDay + 1) {
    VexoLog::LogError(SystemName, fmt::format("Reward not available {}!", day));
    return;
  }
  // Advanced before the rewards run, so a GiveReward called from inside one finds today's date
  // already used and returns without granting again.
  _lastRewardedDay = day;
  _lastRewardDateTime = DateTime::Now();
  // The game's own rewards run here; one that fails does not keep the claim from being saved.
  for (const auto& reward : Rewards())
    if (reward->day == day && !reward->Received()) engine::Guarded([&reward] { reward->GetReward(); });
  platform::SaveFile::Save(RewardDayKey, day);
  platform::SaveFile::Save(LastRewardKey, ToSaved(_lastRewardDateTime));
  platform::EventLog::Write("dailyrewards", "RewardClaimed", {{"day", day}});
  OnChanged();
}

VexoDailyRewards::TimeSpan VexoDailyRewards::TimeToNextReward() const {
  // Both sides are UTC ticks, so local and universal clocks are not mixed; a claim 3 hours ago
  // leaves 21 hours.
  const std::int64_t next = _lastRewardDateTime.ToUniversalTime().Ticks() + DateTime::TicksPerDay;
  return TimeSpan(next - DateTime::UtcNow().Ticks());
}

// If several assets share the day, each lists the hook and the last one in the settings stays as
// its reward; with no match only Clear has run.
void VexoDailyRewards::Register(VexoDailyRewardInvolved& involved) {
  involved.Clear();
  for (const auto& reward : Rewards())
    if (reward->day == involved.day) reward->Register(involved);
}

// Finds the assets by number, so the hook's day must not change between registering and
// unregistering.
void VexoDailyRewards::UnRegister(VexoDailyRewardInvolved& involved) {
  for (const auto& reward : Rewards())
    if (reward->day == involved.day) reward->UnRegister(involved);
}

void VexoDailyRewards::Register(VexoDailyRewardsInvolved& involved) { _involveds.emplace_back(&involved); }

void VexoDailyRewards::UnRegister(VexoDailyRewardsInvolved& involved) {
  std::erase_if(_involveds, [&](const engine::Ref<VexoDailyRewardsInvolved>& r) {
    return !r.IsAlive() || r.TryGet() == &involved;
  });
}

void VexoDailyRewards::OnChanged() {
  const auto hooks = _involveds;  // a hook may unregister while it is told
  for (const auto& hook : hooks)
    if (VexoDailyRewardsInvolved* h = hook.TryGet()) engine::Guarded([h] { h->OnDailyRewardsChanged(); });
}

}  // namespace vexo
