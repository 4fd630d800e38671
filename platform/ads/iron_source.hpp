#pragma once
// The ironSource ad-mediation SDK, as the SDK and the game call it: interstitials and rewarded videos
// (availability, load, show) in the plain form and the demand-only form (with an instance id), their
// notifications, and the application-pause notice.
//
// This is the vendor's shape only. `IronSource::Get()` is the current world's SDK: the local backend
// (iron_source_backend.hpp), which serves, records and can be scripted, unless another backend was
// installed for the world first (`BackendSlot<IronSource>::Of().Install(...)`).
//
// Contract every backend keeps:
// - Notifications are raised on the main thread, never inside the call that caused them.
// - The plain calls raise the plain notifications; the demand-only calls raise the demand-only
//   notifications with their instance id (an empty id is std::invalid_argument).
// - A closed rewarded video raises RewardedVideoAdClosed; it gave a reward only when
//   RewardedVideoAdRewarded came before it.
// Main thread only.
#include <cstdint>
#include <string>

#include "engine/assets/json_reader.hpp"
#include "engine/core/event.hpp"

namespace platform {

// Error codes of the mediation SDK (a scripted error may carry any code).
inline constexpr int kErrorInitFailed = 508;  // no app key: the SDK did not start
inline constexpr int kErrorNoAdsToShow = 509;  // a show with no ad loaded
inline constexpr int kErrorAdShowing = 520;    // a show while another ad is on screen

struct IronSourceError {
  int code = kErrorNoAdsToShow;
  std::string description = "No ads to show";

  void Read(const engine::JsonReader& r);
  friend bool operator==(const IronSourceError&, const IronSourceError&) = default;
};

// The placement details of a rewarded video.
struct IronSourcePlacement {
  std::string placementName = "DefaultRewardedVideo";
  std::string rewardName = "Virtual Item";
  int rewardAmount = 1;

  void Read(const engine::JsonReader& r);
  friend bool operator==(const IronSourcePlacement&, const IronSourcePlacement&) = default;
};

class IronSource {
 public:
  virtual ~IronSource();
  IronSource(const IronSource&) = delete;
  IronSource& operator=(const IronSource&) = delete;
  // The current world's SDK (made on first use: the local backend unless another was installed).
  static IronSource& Get();
  // The current world's SDK if one was made; nullptr otherwise (or with no current world).
  static IronSource* TryGet();

  // ---- plain form ----
  virtual bool IsInterstitialReady() = 0;
  virtual void LoadInterstitial() = 0;
  virtual void ShowInterstitial(const std::string& placement = {}) = 0;
  virtual bool IsRewardedVideoAvailable() = 0;
  virtual void LoadRewardedVideo() = 0;
  virtual void ShowRewardedVideo(const std::string& placement = {}) = 0;
  // ---- demand-only form ----
  virtual bool IsISDemandOnlyInterstitialReady(const std::string& instanceId) = 0;
  virtual void LoadISDemandOnlyInterstitial(const std::string& instanceId) = 0;
  virtual void ShowISDemandOnlyInterstitial(const std::string& instanceId) = 0;
  virtual bool IsISDemandOnlyRewardedVideoAvailable(const std::string& instanceId) = 0;
  virtual void LoadISDemandOnlyRewardedVideo(const std::string& instanceId) = 0;
  virtual void ShowISDemandOnlyRewardedVideo(const std::string& instanceId) = 0;
  // The application was paused (true) or resumed (false).
  virtual void OnApplicationPause(bool paused) = 0;

  // ---- notifications, plain form ----
  engine::Event<> InterstitialAdReady;
  engine::Event<const IronSourceError&> InterstitialAdLoadFailed;
  engine::Event<> InterstitialAdShowSucceeded;
  engine::Event<const IronSourceError&> InterstitialAdShowFailed;
  engine::Event<> InterstitialAdClicked;
  engine::Event<> InterstitialAdOpened;
  engine::Event<> InterstitialAdClosed;
  engine::Event<> RewardedVideoAdReady;
  engine::Event<const IronSourceError&> RewardedVideoAdLoadFailed;
  engine::Event<bool> RewardedVideoAvailabilityChanged;
  engine::Event<> RewardedVideoAdOpened;
  engine::Event<> RewardedVideoAdStarted;
  engine::Event<> RewardedVideoAdEnded;
  engine::Event<const IronSourcePlacement&> RewardedVideoAdRewarded;
  engine::Event<const IronSourcePlacement&> RewardedVideoAdClicked;
  engine::Event<const IronSourceError&> RewardedVideoAdShowFailed;
  engine::Event<> RewardedVideoAdClosed;
  // ---- notifications, demand-only form (with the instance id) ----
  engine::Event<const std::string&> InterstitialAdReadyDemandOnly;
  engine::Event<const std::string&, const IronSourceError&> InterstitialAdLoadFailedDemandOnly;
  engine::Event<const std::string&, const IronSourceError&> InterstitialAdShowFailedDemandOnly;
  engine::Event<const std::string&> InterstitialAdClickedDemandOnly;
  engine::Event<const std::string&> InterstitialAdOpenedDemandOnly;
  engine::Event<const std::string&> InterstitialAdClosedDemandOnly;
  engine::Event<const std::string&> RewardedVideoAdLoadedDemandOnly;
  engine::Event<const std::string&, const IronSourceError&> RewardedVideoAdLoadFailedDemandOnly;
  engine::Event<const std::string&> RewardedVideoAdOpenedDemandOnly;
  engine::Event<const std::string&> RewardedVideoAdRewardedDemandOnly;
  engine::Event<const std::string&> RewardedVideoAdClickedDemandOnly;
  engine::Event<const std::string&, const IronSourceError&> RewardedVideoAdShowFailedDemandOnly;
  engine::Event<const std::string&> RewardedVideoAdClosedDemandOnly;

  // Distinguishes SDK instances (one per world), for subscribers that subscribe once per SDK.
  uint64_t Serial() const { return _serial; }

 protected:
  IronSource();

 private:
  uint64_t _serial;
};

}  // namespace platform
