/*
 * Paces interstitial ads with a cooldown taken from the remote configuration. Creation starts a
 * task that brings up the online services, signs in, subscribes to the fetch event and fetches;
 * the answer sets the cooldown and requests an ad. From then on the frame update counts down and
 * shows an ad once the time is up, and closing it requests the next. Ad handlers come and go with
 * activation, and subscription ids are kept so that teardown can remove them.
 */
#include "sdk/ads/vexo_ads_iron_source.hpp"

#include <string>

#include "engine/core/time.hpp"
#include "engine/log/log.hpp"
#include "platform/services/authentication_service.hpp"
#include "platform/services/online_services.hpp"
#include "platform/services/services_task.hpp"
#include "sdk/boot/vexo_loader.hpp"

namespace vexo {

void VexoAdsIronSource::SubsystemRegistration() {
  VexoLoader::Append<VexoLoader::Action>(VexoLoader::SystemsInitializeFuncListFirstPriority,
                                         [] { VexoSingleton<VexoAdsIronSource>::InstantiateSingleton(true); });
}

// ---- engine hooks ----

void VexoAdsIronSource::OnCreate() {
  VexoSingleton::OnCreate();
  // Runs as a task of its own, so creation doesn't wait for sign-in or the fetch.
  StartUp().BindTo(*this).Forget();
}

void VexoAdsIronSource::OnActivated() {
  VexoSingleton::OnActivated();
  SubscribeAdEvents();
}

void VexoAdsIronSource::OnDeactivated() {
  VexoSingleton::OnDeactivated();
  UnsubscribeFetch();
  UnsubscribeAdEvents();
}

void VexoAdsIronSource::OnDestroyed() {
  VexoSingleton::OnDestroyed();
  // A fetch subscription made while the component was inactive is removed here, so no handler
  // outlives the component.
  UnsubscribeFetch();
  UnsubscribeAdEvents();
}

void VexoAdsIronSource::OnFrameUpdate() {
  // A cooldown of 0 means no pacing; SetValues stores it when the key is absent or holds no usable
  // number.
  if (_cooldownAdsShow == 0) return;
  _currentTime -= engine::Time::DeltaTime();
  // The timer keeps falling below zero while no ad is ready or the player moves, so the ad shows
  // on the first frame that passes both tests.
  if (_currentTime >= 0) return;
  auto& sdk = platform::IronSource::Get();
  if (!sdk.IsInterstitialReady()) return;
  // With no callback set, the player counts as standing still.
  if (PlayerIsMoving && PlayerIsMoving()) return;
  // Starts again from the full cooldown without carrying the overrun: with 30 seconds and an ad
  // shown 5 seconds late, the next wait is 30, not 25.
  _currentTime = _cooldownAdsShow;
  sdk.ShowInterstitial();
}

void VexoAdsIronSource::OnAppPause(bool isPaused) {
  VexoSingleton::OnAppPause(isPaused);
  engine::Log::Info(std::string("<VexoLog> OnAppPause = ") + (isPaused ? "True" : "False"));
  platform::IronSource::Get().OnApplicationPause(isPaused);
}

// ---- remote configuration ----

engine::Task<void> VexoAdsIronSource::StartUp() {
  // The order matters: a fetch needs the initialized core and usually a signed-in player, and the
  // handler must be subscribed before the fetch so that its answer is not missed.
  co_await InitializeRemoteConfigAsync();
  auto& remoteConfig = platform::RemoteConfigService::Get();
  engine::Ref<VexoAdsIronSource> self = this;
  _fetchSubscription = remoteConfig.FetchCompleted.Subscribe([self](const platform::ConfigResponse& response) {
    // Looks the component up at each call, so an answer that arrives after it has gone does
    // nothing.
    if (VexoAdsIronSource* pacer = self.TryGet()) pacer->SetValues(response);
  });
  // A refused or failed fetch is written to the log's exception channel; nothing retries it.
  co_await platform::AwaitOperation(
      remoteConfig.FetchConfigsAsync(userAttributes{}.ToJson(), appAttributes{}.ToJson()));
}

engine::Task<void> VexoAdsIronSource::InitializeRemoteConfigAsync() {
  co_await platform::AwaitOperation(platform::OnlineServices::Get().InitializeAsync());
  auto& authentication = platform::AuthenticationService::Get();
  // A player who is already signed in is kept; the anonymous sign-in is only for when there is
  // none.
  if (!authentication.IsSignedIn()) co_await platform::AwaitOperation(authentication.SignInAnonymouslyAsync());
}

void VexoAdsIronSource::SetValues(const platform::ConfigResponse& /*response*/) {
  // Runs after a failed fetch too. The configuration then keeps its earlier values, so a cooldown
  // of 45 fetched before stays 45, and with nothing fetched the result is 0.
  float cooldown = platform::RemoteConfigService::Get().AppConfig().GetFloat(kCooldownKey, 0);
  _cooldownAdsShow = cooldown;
  // The countdown restarts with each answer, so the first ad comes no sooner than one full
  // cooldown after it.
  _currentTime = cooldown;
  platform::IronSource::Get().LoadInterstitial();
}

void VexoAdsIronSource::UnsubscribeFetch() {
  if (_fetchSubscription == 0) return;
  // TryGet, because Get would create a service during teardown just to unsubscribe from it.
  if (auto* remoteConfig = platform::RemoteConfigService::TryGet())
    remoteConfig->FetchCompleted.Unsubscribe(_fetchSubscription);
  // Clearing the id makes a second call harmless; deactivation and destruction both come through
  // here.
  _fetchSubscription = 0;
}

// ---- ad notifications ----

void VexoAdsIronSource::SubscribeAdEvents() {
  auto& sdk = platform::IronSource::Get();
  if (_adSubscriptions.sdkSerial == sdk.Serial()) return;  // already subscribed to this SDK
  engine::Ref<VexoAdsIronSource> self = this;
  // Wraps a member function in a handler that takes whatever the event passes: nothing for ready,
  // an error for loadFailed. The member's parameters must therefore match its event's.
  auto call = [self](auto member) {
    return [self, member](auto&&... args) {
      if (VexoAdsIronSource* pacer = self.TryGet()) (pacer->*member)(args...);
    };
  };
  AdSubscriptions& s = _adSubscriptions;
  s.sdkSerial = sdk.Serial();
  s.ready = sdk.InterstitialAdReady.Subscribe(call(&VexoAdsIronSource::InterstitialAdReadyEvent));
  s.loadFailed = sdk.InterstitialAdLoadFailed.Subscribe(call(&VexoAdsIronSource::InterstitialAdLoadFailedEvent));
  s.showSucceeded = sdk.InterstitialAdShowSucceeded.Subscribe(call(&VexoAdsIronSource::InterstitialAdShowSucceededEvent));
  s.showFailed = sdk.InterstitialAdShowFailed.Subscribe(call(&VexoAdsIronSource::InterstitialAdShowFailedEvent));
  s.clicked = sdk.InterstitialAdClicked.Subscribe(call(&VexoAdsIronSource::InterstitialAdClickedEvent));
  s.opened = sdk.InterstitialAdOpened.Subscribe(call(&VexoAdsIronSource::InterstitialAdOpenedEvent));
  s.closed = sdk.InterstitialAdClosed.Subscribe(call(&VexoAdsIronSource::InterstitialAdClosedEvent));
  s.rewardedVideoClosed =
      sdk.RewardedVideoAdClosed.Subscribe(call(&VexoAdsIronSource::CheckTimerInterstitialAdsAfterRewardAds));
}

void VexoAdsIronSource::UnsubscribeAdEvents() {
  AdSubscriptions s = _adSubscriptions;
  // Cleared before the early returns, so a later activation can subscribe again whichever way this
  // call ends.
  _adSubscriptions = {};
  if (s.sdkSerial == 0) return;
  auto* sdk = platform::IronSource::TryGet();
  // The ids mean something only to the SDK that issued them, hence the serial check before they
  // are used.
  if (sdk == nullptr || sdk->Serial() != s.sdkSerial) return;  // that SDK is gone with its handlers
  sdk->InterstitialAdReady.Unsubscribe(s.ready);
  sdk->InterstitialAdLoadFailed.Unsubscribe(s.loadFailed);
  sdk->InterstitialAdShowSucceeded.Unsubscribe(s.showSucceeded);
  sdk->InterstitialAdShowFailed.Unsubscribe(s.showFailed);
  sdk->InterstitialAdClicked.Unsubscribe(s.clicked);
  sdk->InterstitialAdOpened.Unsubscribe(s.opened);
  sdk->InterstitialAdClosed.Unsubscribe(s.closed);
  sdk->RewardedVideoAdClosed.Unsubscribe(s.rewardedVideoClosed);
}

void VexoAdsIronSource::CheckTimerInterstitialAdsAfterRewardAds() {
  engine::Log::Info("<VexoLog> Check Timer Interstitial Ads After Reward Ads ");
  // Adds the whole push-back rather than raising the timer to it: with a quarter of it left, the
  // wait becomes one and a quarter. A timer already at or above the push-back is left alone.
  if (_currentTime < kRewardPushBackSeconds) _currentTime += kRewardPushBackSeconds;
}

void VexoAdsIronSource::InterstitialAdReadyEvent() { engine::Log::Info("engine-script: I got InterstitialAdReadyEvent"); }

void VexoAdsIronSource::InterstitialAdLoadFailedEvent(const platform::IronSourceError& error) {
  engine::Log::Info("engine-script: I got InterstitialAdLoadFailedEvent, code: " + std::to_string(error.code) +
                    ", description : " + error.description);
}

void VexoAdsIronSource::InterstitialAdShowSucceededEvent() {
  engine::Log::Info("engine-script: I got InterstitialAdShowSucceededEvent");
}

void VexoAdsIronSource::InterstitialAdShowFailedEvent(const platform::IronSourceError& error) {
  engine::Log::Info("engine-script: I got InterstitialAdShowFailedEvent, code :  " + std::to_string(error.code) +
                    ", description : " + error.description);
}

void VexoAdsIronSource::InterstitialAdClickedEvent() {
  engine::Log::Info("engine-script: I got InterstitialAdClickedEvent");
}

void VexoAdsIronSource::InterstitialAdOpenedEvent() { engine::Log::Info("engine-script: I got InterstitialAdOpenedEvent"); }

void VexoAdsIronSource::InterstitialAdClosedEvent() {
  engine::Log::Info("engine-script: I got InterstitialAdClosedEvent");
  // An interstitial is requested here and in SetValues, so this call keeps the cycle going after
  // each ad.
  platform::IronSource::Get().LoadInterstitial();
}

}  // namespace vexo
