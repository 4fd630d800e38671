#pragma once
// The daily-rewards settings asset, loaded from the resource store under "VexoDailyRewardsSettings"
// (assets/resources/VexoDailyRewardsSettings.json): the reward days in order. Their number is the
// length of a cycle.
//
//   {"rewards": [{"day": 1}, {"day": 2}, "DailyRewards/Day3", {"$type": "CoinsReward", "day": 4}]}
//
// Each entry is a reward asset written in place or the name of another resource. A null entry is an
// error naming its field. A day past the length of the cycle, or a day of the cycle that no entry has,
// is allowed (several entries may share a day) but written to the log's warning channel with the file
// and field, because such a day is never claimable or grants nothing.
#include <memory>
#include <vector>

#include "engine/assets/asset.hpp"
#include "engine/assets/json_reader.hpp"
#include "sdk/engage/vexo_daily_reward_so.hpp"

namespace vexo {

struct VexoDailyRewardsSettingsSo : engine::Asset {
  static constexpr const char* ResourceName = "VexoDailyRewardsSettings";

  std::vector<std::shared_ptr<VexoDailyRewardSo>> rewards;

  void Read(const engine::JsonReader& r);
};

}  // namespace vexo
