#pragma once
// One reward day of the daily rewards: its day number (1-based) and whether it has been received.
// The received flag is kept in the key/value save file under "vexo.jx.days_reward.day_<day>.received"
// and read when the asset is loaded. A reward panel's per-day items register here at run time.
//
// A game's own reward derives from this type, overrides GetReward (grant, then call the base) and is
// given to the resource store with Resources::RegisterJsonType so a settings file can name it in
// "$type". Reward assets are always held by std::shared_ptr (the store hands them out that way).
// Main thread only.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/asset.hpp"
#include "engine/assets/json_reader.hpp"
#include "engine/core/object.hpp"

namespace vexo {

class VexoDailyRewardInvolved;

class VexoDailyRewardSo : public engine::Asset, public std::enable_shared_from_this<VexoDailyRewardSo> {
 public:
  static constexpr const char* ReceivedKeyFormat = "vexo.jx.days_reward.day_{0}.received";
  static std::string ReceivedKey(int32_t day);  // the key of one day's flag

  int32_t day = 0;          // the day number, 1 or more (required in JSON)
  bool CanReceive = false;  // this day can be claimed now; set by VexoDailyRewards, not saved

  VexoDailyRewardSo() = default;
  VexoDailyRewardSo(const VexoDailyRewardSo& other);  // a copy starts with no registered hooks
  VexoDailyRewardSo& operator=(const VexoDailyRewardSo&) = delete;

  // Runs when the asset is loaded (at the end of Read): the received flag from the save file.
  virtual void OnCreate();

  bool Received() const { return _reseived; }
  // Saves the flag under this day's key, then keeps it.
  void SetReceived(bool value);

  // Marks the day received, then tells every registered per-day hook (OnReward), in list order.
  virtual void GetReward();

  // Appends the hook, makes this asset the hook's reward and asks it to update its UI.
  void Register(VexoDailyRewardInvolved& involved);
  void UnRegister(VexoDailyRewardInvolved& involved);
  const std::vector<engine::Ref<VexoDailyRewardInvolved>>& Involveds() const { return _involveds; }

  void Reset() { SetReceived(false); }

  // {"day": 3}: a missing day, or one below 1, is an error naming the file and field.
  void Read(const engine::JsonReader& r);

 protected:
  std::vector<engine::Ref<VexoDailyRewardInvolved>> _involveds;  // per-day hooks of this day
  bool _reseived = false;
};

}  // namespace vexo
