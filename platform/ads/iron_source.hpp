#pragma once
// The ironSource ad-mediation SDK, as the SDK and the game use it: interstitials and rewarded videos
// (availability, load, show), their notifications, and the application-pause notice.
//
// This local backend behaves as the SDK does from our side and records every call made to it.
//
// Rules:
// - The SDK starts itself on first use with its settings: those given to Configure, else the data
//   asset "IronSourceSettings" (assets/resources/IronSourceSettings.json), else the defaults. The app
//   key is a setting and nothing else: it is never written to the log, the call recording or the
//   event log. Without an app key no ad is served: every load fails with kErrorInitFailed.
// - Notifications are delivered on the main thread, at the start of a frame's update, never inside the
//   call that caused them. A delay of d frames delivers at the update of the (d + 1)-th frame after the
//   call; notifications due in one frame go out in the order they were caused.
// - Two forms. The plain calls (LoadInterstitial, ShowInterstitial, LoadRewardedVideo,
//   ShowRewardedVideo) raise the plain notifications; the demand-only calls, which name an instance
//   id, raise the demand-only notifications with that id. Every instance id is an ad of its own.
// - Interstitial: a load answers after loadDelayFrames with Ready, or LoadFailed(error). A load while
//   one is pending is served by that answer; a load while one is ready answers Ready again. A show
//   takes the ready ad (it is no longer ready) and after showDelayFrames raises Opened and, in the
//   plain form, ShowSucceeded; a show with none ready, or while another ad is on screen, raises
//   ShowFailed instead. The ad then stays on screen until the user closes it (UserClose) or, with
//   closeAfterFrames of 0 or more, that many frames after it opened: Closed. UserClick: Clicked.
// - Rewarded video: loaded by the SDK itself at start and after every close (rewardedVideoAutoLoad),
//   or by LoadRewardedVideo: Ready, then AvailabilityChanged(true); or LoadFailed(error). A show takes
//   the loaded video (AvailabilityChanged(false)) and raises Opened and Started (plain form); watching
//   it to the end (UserCompleteVideo, or closeAfterFrames) raises Ended and Rewarded(placement)
//   (demand-only: Rewarded(id)); closing it raises Closed. A video closed before its end gives no
//   reward.
// - Scripted answers (settings `interstitialLoads`, ...) answer the next loads or shows of that
//   format, in call order, both forms; a scripted show answer is taken only by a show that had an ad
//   ready. Without a script an answer takes the settings' error for that step, if any.
// Main thread only.
#include <cstdint>
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "engine/assets/asset.hpp"
#include "engine/assets/json_reader.hpp"
#include "engine/core/event.hpp"
#include "engine/core/world.hpp"

namespace platform {

// Error codes of the local backend (a scripted error may carry any code).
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

// One scripted answer: success, or failure with its error; delay left out: the settings' delay.
struct ScriptedAdAnswer {
  std::optional<int> delayFrames;
  bool fail = false;
  IronSourceError error;  // {"fail": true, "code": 509, "description": "..."}

  void Read(const engine::JsonReader& r);
};

// Settings of the SDK, readable as the data asset "IronSourceSettings":
//   {"appKey": "...", "loadDelayFrames": 2, "showDelayFrames": 1, "closeAfterFrames": -1,
//    "rewardedVideoAutoLoad": true, "reward": {"placementName": "...", "rewardName": "...", "rewardAmount": 1},
//    "interstitialLoadError": {"code": 509, "description": "No fill"},   // every load fails (optional)
//    "interstitialLoads": [{"fail": true, "code": 509, "description": "No fill"}, {"delayFrames": 30}]}
// and likewise interstitialShowError, rewardedVideoLoadError, rewardedVideoShowError,
// interstitialShows, rewardedVideoLoads, rewardedVideoShows.
struct IronSourceSettings : engine::Asset {
  static constexpr const char* ResourceName = "IronSourceSettings";

  std::string appKey;        // the SDK's application key: a secret setting, never logged
  int loadDelayFrames = 2;   // frames until a load answers
  int showDelayFrames = 1;   // frames until a show opens (or fails)
  int closeAfterFrames = -1; // frames an ad stays on screen; -1: until the user closes it
  bool rewardedVideoAutoLoad = true;
  IronSourcePlacement reward;
  std::optional<IronSourceError> interstitialLoadError;
  std::optional<IronSourceError> interstitialShowError;
  std::optional<IronSourceError> rewardedVideoLoadError;
  std::optional<IronSourceError> rewardedVideoShowError;
  std::vector<ScriptedAdAnswer> interstitialLoads;
  std::vector<ScriptedAdAnswer> interstitialShows;
  std::vector<ScriptedAdAnswer> rewardedVideoLoads;
  std::vector<ScriptedAdAnswer> rewardedVideoShows;

  void Read(const engine::JsonReader& r);
};

enum class AdFormat { Interstitial, RewardedVideo };

class IronSource final : public engine::IWorldService {
 public:
  // One call the system made; `detail` is the instance id or the placement (empty when none).
  struct Call {
    std::string name;
    std::string detail;
    int frame = 0;
  };

  explicit IronSource(engine::World& world);
  ~IronSource() override;
  IronSource(const IronSource&) = delete;
  IronSource& operator=(const IronSource&) = delete;
  // The current world's SDK.
  static IronSource& Get();

  // Replaces the settings (scripts included); takes effect for calls made from now on.
  void Configure(IronSourceSettings settings);
  // Starts the SDK when it has not started yet (every call below does this first).
  void Start();
  bool IsInitialized();  // started with an app key

  // ---- plain form ----
  bool IsInterstitialReady();
  void LoadInterstitial();
  void ShowInterstitial(const std::string& placement = {});
  bool IsRewardedVideoAvailable();
  void LoadRewardedVideo();
  void ShowRewardedVideo(const std::string& placement = {});
  // ---- demand-only form (instance ids are not empty: std::invalid_argument) ----
  bool IsISDemandOnlyInterstitialReady(const std::string& instanceId);
  void LoadISDemandOnlyInterstitial(const std::string& instanceId);
  void ShowISDemandOnlyInterstitial(const std::string& instanceId);
  bool IsISDemandOnlyRewardedVideoAvailable(const std::string& instanceId);
  void LoadISDemandOnlyRewardedVideo(const std::string& instanceId);
  void ShowISDemandOnlyRewardedVideo(const std::string& instanceId);
  // The application was paused (true) or resumed (false).
  void OnApplicationPause(bool paused);
  bool IsPaused() const { return _paused; }

  // ---- what the user does with the ad on screen (a person or a test); false when none is open ----
  bool UserClick();
  bool UserCompleteVideo();  // a rewarded video played to its end (nothing for an interstitial)
  bool UserClose();
  bool IsAdShowing() const { return _showing.has_value(); }
  std::optional<AdFormat> ShowingFormat() const;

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

  // ---- recording ----
  const std::vector<Call>& Calls() const { return _calls; }
  int CallCount(const std::string& name) const;
  // Notifications delivered, in order: "InterstitialAdReady", "RewardedVideoAdOpenedDemandOnly(id)".
  const std::vector<std::string>& Notifications() const { return _notifications; }
  int NotificationsPending() const { return static_cast<int>(_queue.size()); }
  // One JSON object per call and per notification (the --events log); never the app key.
  void SetCallListener(std::function<void(const nlohmann::json&)> listener) { _listener = std::move(listener); }
  // Distinguishes SDK instances (one per world), for subscribers that subscribe once per SDK.
  uint64_t Serial() const { return _serial; }

 private:
  struct Slot {
    bool loading = false;
    bool ready = false;
  };
  struct Showing {
    AdFormat format;
    std::string instanceId;  // empty: plain form
    std::string placement;
    bool opened = false;
    bool completed = false;
    int framesLeft = -1;  // until it closes by itself; -1: never
  };
  struct Queued {
    int framesLeft;
    std::function<void()> deliver;
  };

  void Tick();
  void Later(int delayFrames, std::function<void()> deliver);
  void Record(const char* name, const std::string& detail);
  void Notified(const std::string& name);
  Slot& SlotOf(AdFormat format, const std::string& instanceId);
  ScriptedAdAnswer NextAnswer(std::vector<ScriptedAdAnswer>& script, const std::optional<IronSourceError>& standing,
                              int defaultDelay);
  void Load(AdFormat format, const std::string& instanceId);
  void Show(AdFormat format, const std::string& instanceId, const std::string& placement);
  void AnswerLoad(AdFormat format, std::string instanceId, ScriptedAdAnswer answer);
  void FailShow(AdFormat format, std::string instanceId, IronSourceError error, int delayFrames);
  void Open();
  void Complete();
  void Close();

  engine::World& _world;
  bool _configured = false;  // Configure was called: the asset is not read
  IronSourceSettings _settings;
  bool _started = false;
  bool _initialized = false;
  bool _paused = false;
  Slot _interstitial;
  Slot _rewardedVideo;
  std::vector<std::pair<std::string, Slot>> _interstitialInstances;
  std::vector<std::pair<std::string, Slot>> _rewardedVideoInstances;
  std::optional<Showing> _showing;
  std::vector<Queued> _queue;
  std::vector<Call> _calls;
  std::vector<std::string> _notifications;
  std::function<void(const nlohmann::json&)> _listener;
  uint64_t _serial;
  engine::World::HookId _hook = 0;
};

}  // namespace platform
