#pragma once
// The ad-event bridge: turns the ad-mediation SDK's interstitial and rewarded-video notifications into
// analytics ad events (VexoAnalyticsAd). It keeps no state between reports.
//
// Every report passes fixed values: placement "interstitial" or "reward", network "unknown", no level
// (null), no reward (null), reason Undefined. What the SDK hands over (instance id, placement
// details, error code and description) is not used. Where the SDK has a notification in two forms,
// the demand-only form and the plain form both report the same event.
//
// Not reported: banner, offerwall, consent-view, impression-data, rewarded-video availability,
// SDK-initialised and segment notifications, and the rewarded video's "ended" (its end is reported by
// "closed", a completed video by the reward).
// Main thread only: the SDK delivers its notifications there and each report is sent within it.
#include <cstdint>

namespace vexo {

class VexoAdAnalytics {
 public:
  static constexpr const char* kInterstitialPlacement = "interstitial";
  static constexpr const char* kRewardPlacement = "reward";
  static constexpr const char* kNetwork = "unknown";

  // Registration stage: appends SubscribeAdEvents to the loader's after-analytics list.
  static void SubsystemRegistration();
  // Subscribes the reports to the current world's SDK for the rest of the run. Subscribes once per
  // SDK: a second call does nothing, so no notification is ever reported twice.
  static void SubscribeAdEvents();
  // Whether the current world's SDK has the reports subscribed.
  static bool IsSubscribed();

 private:
  static inline uint64_t _sSubscribedSdk = 0;  // serial of the SDK the reports are subscribed to
};

}  // namespace vexo
