/*
 * Reads the list of reward assets and checks it against its own length, since the number of
 * entries is the length of the cycle. Null entries are turned away in the first loop because the
 * second reads the day of the entries without a check.
 */
#include "sdk/engage/vexo_daily_rewards_settings_so.hpp"

#include <fmt/format.h>

#include <algorithm>

#include "engine/log/log.hpp"

namespace vexo {

void VexoDailyRewardsSettingsSo::Read(const engine::JsonReader& r) {
  if (!r.Field("rewards", rewards)) return;
  engine::JsonReader list = r.Member("rewards");
  const auto count = static_cast<int32_t>(rewards.size());
  for (size_t i = 0; i < rewards.size(); ++i) {
    if (!rewards[i]) list.Element(i).Fail("expected a reward day, got null");
    // Days 1, 2 and 5 make a cycle of 3: the 5 is reported here, and the missing 3 in the loop
    // below.
    if (rewards[i]->day > count)
      engine::Log::Warning(fmt::format("{}: field 'rewards[{}].day': day {} is past the {} days of the cycle and is never claimable",
                                       r.File(), i, rewards[i]->day, count));
  }
  for (int32_t d = 1; d <= count; ++d) {
    const bool has = std::any_of(rewards.begin(), rewards.end(), [d](const auto& reward) { return reward->day == d; });
    if (!has) engine::Log::Warning(fmt::format("{}: field 'rewards': no reward for day {}; claiming it grants nothing", r.File(), d));
  }
}

}  // namespace vexo
