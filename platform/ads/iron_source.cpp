#include "platform/ads/iron_source.hpp"

#include <atomic>

#include "platform/ads/iron_source_backend.hpp"
#include "platform/recording/backend_slot.hpp"

namespace platform {
namespace {
std::atomic<uint64_t> gNextSerial{1};
}  // namespace

IronSource::IronSource() : _serial(gNextSerial++) {
  // The rewarded video's notifications that pads and the autoplay bot subscribe to for one offer at a
  // time take their lists' room now, so subscribing in play does not grow them.
  constexpr size_t kHandlers = 16;
  RewardedVideoAvailabilityChanged.Reserve(kHandlers);
  RewardedVideoAdOpened.Reserve(kHandlers);
  RewardedVideoAdShowFailed.Reserve(kHandlers);
  RewardedVideoAdClosed.Reserve(kHandlers);
}
IronSource::~IronSource() = default;

IronSource& IronSource::Get() { return BackendSlot<IronSource>::Of().GetOr<IronSourceBackend>(); }

IronSource* IronSource::TryGet() { return BackendSlot<IronSource>::TryInstalled(); }

void IronSourceError::Read(const engine::JsonReader& r) {
  r.Field("code", code);
  r.Field("description", description);
}

void IronSourcePlacement::Read(const engine::JsonReader& r) {
  r.Field("placementName", placementName);
  r.Field("rewardName", rewardName);
  r.Field("rewardAmount", rewardAmount);
}

}  // namespace platform
