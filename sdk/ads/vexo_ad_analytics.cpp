/*
 * Connects the mediation SDK's notifications to small report functions that send analytics events
 * with fixed arguments. Registration only queues the subscribing step; the loader runs it later,
 * and the SDK's events drive everything after that. The serial of the SDK last subscribed to is
 * the one piece of changing state, and it decides whether subscribing has work to do.
 */
#include "sdk/ads/vexo_ad_analytics.hpp"

#include <string>

#include "platform/ads/iron_source.hpp"
#include "sdk/analytics/vexo_analytics_ad.hpp"
#include "sdk/boot/vexo_loader.hpp"

namespace vexo {
namespace {

using Ad = VexoAnalyticsAd;
using platform::IronSourceError;
using platform::IronSourcePlacement;

constexpr auto kUndefined = VexoAnalyticsAdErrorType::Undefined;
const Ad::Text kInterstitial = std::string(VexoAdAnalytics::kInterstitialPlacement);
const Ad::Text kReward = std::string(VexoAdAnalytics::kRewardPlacement);
const Ad::Text kUnknown = std::string(VexoAdAnalytics::kNetwork);
// Level and reward are both null values of the same type, so the compiler can't catch the two
// being swapped in a call.
const ParamValue kNoLevel = nullptr;
const ParamValue kNoReward = nullptr;

// Interstitial reports.
void InterstitialClick() { Ad::InterstitialClick(kInterstitial, kUnknown, kNoLevel); }
void InterstitialEnd() { Ad::InterstitialEnd(kInterstitial, kUnknown, kNoLevel); }
// A failed load has no placement argument. The reason comes before the level here, while
// RewardVideoLoadFail takes them the other way round.
void InterstitialLoadFail() { Ad::InterstitialLoadFail(kUnknown, kUndefined, kNoLevel); }
void InterstitialStart() { Ad::InterstitialStart(kInterstitial, kUnknown, kNoLevel); }
void InterstitialLoad() { Ad::InterstitialLoad(kInterstitial, kUnknown, kNoLevel); }
// Here the reason comes last; RewardVideoShowFail puts it before the level. Check the order for
// each call rather than copying a neighbouring line.
void InterstitialShowFail() { Ad::InterstitialShowFail(kInterstitial, kUnknown, kNoLevel, kUndefined); }
void InterstitialShow() { Ad::InterstitialShow(kInterstitial, kUnknown, kNoLevel); }
// Rewarded-video reports.
void RewardVideoClick() { Ad::RewardVideoClick(kReward, kUnknown, kNoLevel); }
void RewardVideoEnd() { Ad::RewardVideoEnd(kReward, kUnknown, kNoLevel); }
void RewardVideoLoad() { Ad::RewardVideoLoad(kReward, kUnknown, kNoLevel); }
void RewardVideoLoadFail() { Ad::RewardVideoLoadFail(kUnknown, kNoLevel, kUndefined); }
void RewardVideoStart() { Ad::RewardVideoStart(kReward, kUnknown, kNoLevel); }
// The one report that passes no network: its second argument is the reward.
void RewardVideoCollect() { Ad::RewardVideoCollect(kReward, kNoReward, kNoLevel); }
void RewardVideoShowFail() { Ad::RewardVideoShowFail(kReward, kUnknown, kUndefined, kNoLevel); }

}  // namespace

void VexoAdAnalytics::SubsystemRegistration() {
  // Should this run twice, the list holds the function twice, and the serial check in
  // SubscribeAdEvents turns the second call into a no-op.
  VexoLoader::Append<VexoLoader::Action>(VexoLoader::AfterAnalyticsInitializeFuncList, &VexoAdAnalytics::SubscribeAdEvents);
}

bool VexoAdAnalytics::IsSubscribed() {
  // Serial 0 stands for "never subscribed". It is tested first, so in that state the SDK is not
  // asked for at all.
  return _sSubscribedSdk != 0 && _sSubscribedSdk == platform::IronSource::Get().Serial();
}

void VexoAdAnalytics::SubscribeAdEvents() {
  auto& sdk = platform::IronSource::Get();
  // The stored serial is static and outlives a world. If it holds 3 and the current SDK has serial
  // 4, the reports are subscribed afresh to the new one.
  if (_sSubscribedSdk == sdk.Serial()) return;
  // Recorded before the first Subscribe, so a nested call would return early instead of adding a
  // second set of handlers.
  _sSubscribedSdk = sdk.Serial();

  // In this order; the demand-only form first, the plain form right after it.
  sdk.InterstitialAdClickedDemandOnly.Subscribe([](const std::string&) { InterstitialClick(); });
  sdk.InterstitialAdClicked.Subscribe([] { InterstitialClick(); });
  sdk.InterstitialAdClosedDemandOnly.Subscribe([](const std::string&) { InterstitialEnd(); });
  sdk.InterstitialAdClosed.Subscribe([] { InterstitialEnd(); });
  sdk.InterstitialAdLoadFailedDemandOnly.Subscribe([](const std::string&, const IronSourceError&) { InterstitialLoadFail(); });
  sdk.InterstitialAdLoadFailed.Subscribe([](const IronSourceError&) { InterstitialLoadFail(); });
  sdk.InterstitialAdOpenedDemandOnly.Subscribe([](const std::string&) { InterstitialStart(); });
  sdk.InterstitialAdOpened.Subscribe([] { InterstitialStart(); });
  sdk.InterstitialAdReadyDemandOnly.Subscribe([](const std::string&) { InterstitialLoad(); });
  sdk.InterstitialAdReady.Subscribe([] { InterstitialLoad(); });
  sdk.InterstitialAdShowFailedDemandOnly.Subscribe([](const std::string&, const IronSourceError&) { InterstitialShowFail(); });
  sdk.InterstitialAdShowFailed.Subscribe([](const IronSourceError&) { InterstitialShowFail(); });
  // Subscribed in the plain form alone, unlike the interstitial notifications above.
  sdk.InterstitialAdShowSucceeded.Subscribe([] { InterstitialShow(); });

  sdk.RewardedVideoAdClickedDemandOnly.Subscribe([](const std::string&) { RewardVideoClick(); });
  sdk.RewardedVideoAdClicked.Subscribe([](const IronSourcePlacement&) { RewardVideoClick(); });
  sdk.RewardedVideoAdClosedDemandOnly.Subscribe([](const std::string&) { RewardVideoEnd(); });
  sdk.RewardedVideoAdClosed.Subscribe([] { RewardVideoEnd(); });
  sdk.RewardedVideoAdLoadedDemandOnly.Subscribe([](const std::string&) { RewardVideoLoad(); });
  sdk.RewardedVideoAdLoadFailedDemandOnly.Subscribe([](const std::string&, const IronSourceError&) { RewardVideoLoadFail(); });
  sdk.RewardedVideoAdLoadFailed.Subscribe([](const IronSourceError&) { RewardVideoLoadFail(); });
  sdk.RewardedVideoAdOpenedDemandOnly.Subscribe([](const std::string&) { RewardVideoStart(); });
  sdk.RewardedVideoAdOpened.Subscribe([] { RewardVideoStart(); });
  // Ready is the plain counterpart of LoadedDemandOnly, so both send the load report.
  sdk.RewardedVideoAdReady.Subscribe([] { RewardVideoLoad(); });
  sdk.RewardedVideoAdRewardedDemandOnly.Subscribe([](const std::string&) { RewardVideoCollect(); });
  sdk.RewardedVideoAdRewarded.Subscribe([](const IronSourcePlacement&) { RewardVideoCollect(); });
  sdk.RewardedVideoAdShowFailedDemandOnly.Subscribe([](const std::string&, const IronSourceError&) { RewardVideoShowFail(); });
  sdk.RewardedVideoAdShowFailed.Subscribe([](const IronSourceError&) { RewardVideoShowFail(); });
  // Shares the start report with the two Opened forms, so start events count notifications rather
  // than videos.
  sdk.RewardedVideoAdStarted.Subscribe([] { RewardVideoStart(); });
}

}  // namespace vexo
