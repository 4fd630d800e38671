#pragma once
// The interstitial pacer: fetches the remote configuration once at start (after starting the online
// services and signing in anonymously), takes the interstitial cooldown in seconds from the remote key
// "CooldownAdsShow", counts it down every frame in scaled game time, and shows a loaded interstitial
// once the cooldown has run out and the player is not steering. A closed rewarded video pushes the next
// interstitial back by 10 s when less than 10 s remain. It keeps an interstitial loaded (a load after
// every completed fetch and every closed interstitial; failures are only logged, never retried),
// writes one engine-log line per interstitial notification, and forwards pause and resume to the SDK.
//
// Pacing is off while the cooldown is 0: before the first completed fetch, and whenever a fetch brings
// no value (or 0). Every completed fetch restarts the countdown from the full cooldown.
//
// Lifecycle: the fetch-completed subscription is made once, by the start-up task, and removed on
// deactivation (a reactivation does not renew it); the ad notifications are subscribed on every
// activation and removed on every deactivation. A failure to start the services or to sign in ends
// the start-up task (logged as an exception): no fetch, pacing stays off for the run.
// Main thread only.
#include <functional>
#include <nlohmann/json.hpp>

#include "engine/core/event.hpp"
#include "engine/task/task.hpp"
#include "platform/ads/iron_source.hpp"
#include "platform/services/remote_config_service.hpp"
#include "sdk/foundation/vexo_singleton.hpp"

namespace vexo {

class VexoAdsIronSource : public VexoSingleton<VexoAdsIronSource> {
 public:
  // The user and app attributes of the fetch: no fields, nothing is sent in them.
  struct userAttributes {
    nlohmann::json ToJson() const { return nlohmann::json::object(); }
  };
  struct appAttributes {
    nlohmann::json ToJson() const { return nlohmann::json::object(); }
  };

  static constexpr const char* kCooldownKey = "CooldownAdsShow";
  static constexpr float kRewardPushBackSeconds = 10;  // added when less than this is left

  // Registration stage: appends the creation under the singleton root to the first-priority list.
  static void SubsystemRegistration();

  // Whether the player is steering (the joystick is held; the game's PlayerData.IsMove). The game sets
  // it in its registration; none: the player counts as standing still.
  static inline std::function<bool()> PlayerIsMoving;

  // Starts the online-services core and waits for it; signs in anonymously when nobody is signed in.
  engine::Task<void> InitializeRemoteConfigAsync();
  // Fetch completed (the response is not looked at): cooldown and timer from "CooldownAdsShow"
  // (default 0), then a load.
  void SetValues(const platform::ConfigResponse& response);
  // A rewarded video closed: less than 10 s left → 10 s more.
  void CheckTimerInterstitialAdsAfterRewardAds();

  void InterstitialAdReadyEvent();
  void InterstitialAdLoadFailedEvent(const platform::IronSourceError& error);
  void InterstitialAdShowSucceededEvent();
  void InterstitialAdShowFailedEvent(const platform::IronSourceError& error);
  void InterstitialAdClickedEvent();
  void InterstitialAdOpenedEvent();
  void InterstitialAdClosedEvent();  // then a load of the next interstitial

  float CooldownAdsShow() const { return _cooldownAdsShow; }
  float CurrentTime() const { return _currentTime; }
  bool ListensToFetches() const { return _fetchSubscription != 0; }

 protected:
  void OnCreate() override;
  void OnActivated() override;
  void OnDeactivated() override;
  void OnFrameUpdate() override;
  void OnAppPause(bool isPaused) override;
  void OnDestroyed() override;

 private:
  engine::Task<void> StartUp();
  void SubscribeAdEvents();
  void UnsubscribeAdEvents();
  void UnsubscribeFetch();

  float _cooldownAdsShow = 0;  // seconds; 0: pacing off
  float _currentTime = 0;      // seconds left; may go below zero

  engine::SubscriptionId _fetchSubscription = 0;
  struct AdSubscriptions {
    uint64_t sdkSerial = 0;  // the SDK the ids below belong to; 0: none
    engine::SubscriptionId ready = 0, loadFailed = 0, showSucceeded = 0, showFailed = 0, clicked = 0, opened = 0,
                           closed = 0, rewardedVideoClosed = 0;
  } _adSubscriptions;
};

}  // namespace vexo
