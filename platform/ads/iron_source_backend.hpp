#pragma once
// The local backend of the ironSource ad-mediation SDK (the interface is iron_source.hpp): it serves
// ads as the SDK does from our side, records every call and notification in the event log (source
// "ironsource"), and takes its answers from settings, scripts or the user's actions.
//
// Rules:
// - The SDK starts itself on first use with its settings: those given to Configure, else the data
//   asset "IronSourceSettings" (assets/resources/IronSourceSettings.json), else the defaults. The app
//   key is a setting and nothing else: it is never written to the log or the recording. Without an
//   app key no ad is served: every load fails with kErrorInitFailed.
// - Notifications are delivered on the main thread, at the start of a frame's update, never inside the
//   call that caused them. A delay of d frames delivers at the update of the (d + 1)-th frame after the
//   call; notifications due in one frame go out in the order they were caused.
// - Every instance id of the demand-only form is an ad of its own.
// - Interstitial: a load answers after loadDelayFrames with Ready, or LoadFailed(error). A load while
//   one is pending is served by that answer; a load while one is ready answers Ready again. A show
//   takes the ready ad (it is no longer ready) and after showDelayFrames raises Opened and, in the
//   plain form, ShowSucceeded; a show with none ready, or while another ad is on screen, raises
//   ShowFailed instead. The ad then stays on screen until the user closes it (UserClose, or
//   WatchAndClose) or, with closeAfterFrames of 0 or more, that many frames after it opened: Closed.
//   UserClick: Clicked.
// - Rewarded video: loaded by the SDK itself at start and after every close (rewardedVideoAutoLoad),
//   or by LoadRewardedVideo: Ready, then AvailabilityChanged(true); or LoadFailed(error). A show takes
//   the loaded video (AvailabilityChanged(false)) and raises Opened and Started (plain form); watching
//   it to the end (UserCompleteVideo, WatchAndClose, or closeAfterFrames) raises Ended and
//   Rewarded(placement) (demand-only: Rewarded(id)); closing it raises Closed. A video closed before
//   its end gives no reward.
// - Scripted answers (settings `interstitialLoads`, ...) answer the next loads or shows of that
//   format, in call order, both forms; a scripted show answer is taken only by a show that had an ad
//   ready. Without a script an answer takes the settings' error for that step, if any.
// Main thread only.
#include <cstdint>
#include <deque>
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

#include "engine/assets/asset.hpp"
#include "engine/assets/json_reader.hpp"
#include "engine/core/world.hpp"
#include "platform/ads/iron_source.hpp"
#include "platform/recording/local_backend.hpp"
#include "platform/recording/service_recorder.hpp"

namespace platform {

inline constexpr const char* kIronSourceSource = "ironsource";  // its recording and scenario section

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
// interstitialShows, rewardedVideoLoads, rewardedVideoShows; "rewardedVideoUnavailableSeconds": 30.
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
  std::deque<ScriptedAdAnswer> interstitialLoads;
  std::deque<ScriptedAdAnswer> interstitialShows;
  std::deque<ScriptedAdAnswer> rewardedVideoLoads;
  std::deque<ScriptedAdAnswer> rewardedVideoShows;
  // No rewarded video is available until this many seconds of the run (unscaled) have passed: loads
  // answer Ready only then ("no rewarded video for the first 30 s").
  double rewardedVideoUnavailableSeconds = 0;

  void Read(const engine::JsonReader& r);
};

enum class AdFormat { Interstitial, RewardedVideo };


class IronSourceBackend final : public IronSource {
 public:
  explicit IronSourceBackend(engine::World& world);
  // The current world's local backend (std::logic_error when another backend was installed).
  static IronSourceBackend& Get();

  // Replaces the settings (scripts included); takes effect for calls made from now on.
  void Configure(IronSourceSettings settings);
  // Starts the SDK when it has not started yet (every call below does this first).
  void Start();
  bool IsInitialized();  // started with an app key

  bool IsInterstitialReady() override;
  void LoadInterstitial() override;
  void ShowInterstitial(const std::string& placement = {}) override;
  bool IsRewardedVideoAvailable() override;
  void LoadRewardedVideo() override;
  void ShowRewardedVideo(const std::string& placement = {}) override;
  bool IsISDemandOnlyInterstitialReady(const std::string& instanceId) override;
  void LoadISDemandOnlyInterstitial(const std::string& instanceId) override;
  void ShowISDemandOnlyInterstitial(const std::string& instanceId) override;
  bool IsISDemandOnlyRewardedVideoAvailable(const std::string& instanceId) override;
  void LoadISDemandOnlyRewardedVideo(const std::string& instanceId) override;
  void ShowISDemandOnlyRewardedVideo(const std::string& instanceId) override;
  void OnApplicationPause(bool paused) override;
  bool IsPaused() const { return _paused; }

  // ---- what the user does with the ad on screen (a person, the autoplay bot or a test) ----
  // Each answers false, and does nothing, while no ad is open (a show waits showDelayFrames to open).
  bool UserClick();
  bool UserCompleteVideo();  // a rewarded video played to its end (nothing for an interstitial)
  bool UserClose();
  // The ad on screen played to its end and the user closed it: a rewarded video gives its reward
  // (Ended, Rewarded, then Closed), an interstitial closes. What a person does who watches an ad.
  bool WatchAndClose();
  bool IsAdShowing() const { return _showing.has_value(); }  // from the show until the close
  bool IsAdOpen() const { return _showing && _showing->opened; }  // on screen: the user can act
  std::optional<AdFormat> ShowingFormat() const;

  // ---- recording ----
  // Every call (queries that change nothing are left out) and every notification, in order; the
  // same entries go to the event log under "ironsource".
  const ServiceRecorder& Recording() const { return _recording; }
  int CallCount(const std::string& name) const { return _recording.Count(name); }
  // Notifications delivered, in order: "InterstitialAdReady", "RewardedVideoAdOpenedDemandOnly(id)",
  // "RewardedVideoAvailabilityChanged(true)".
  std::vector<std::string> Notifications() const;
  int NotificationsPending() const { return static_cast<int>(_queue.size()); }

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
  // A notification waiting for its frame: what it delivers and the values it needs. Slots are kept
  // and taken again, their texts' room with them, so queueing a delivery in steady play allocates
  // nothing; a slot stays put (and taken) while it is delivered, whatever that delivery queues.
  struct Delivery {
    enum class Kind : uint8_t { AnswerLoad, FailShow, Open, Click, Complete, Close };
    Kind kind = Kind::Open;
    AdFormat format = AdFormat::Interstitial;
    std::string instanceId;       // empty: plain form
    ScriptedAdAnswer answer;      // AnswerLoad: the answer; FailShow: its error
    IronSourcePlacement details;  // Click, Complete: the rewarded video's placement details
    bool completed = false;       // Close: the video had played to its end
  };
  struct Queued {
    int framesLeft;
    uint32_t slot;
  };

  void Tick();
  // A free slot, queued to be delivered `delayFrames` frames from now; the caller fills in its values.
  Delivery& Later(int delayFrames, Delivery::Kind kind, AdFormat format, const std::string& instanceId);
  void Deliver(const Delivery& delivery);
  void Record(const char* name, const std::string& instanceId, const std::string& placement, std::string_view outcome);
  // Records a notification, its instance id (when there is one) after its fields, without a tree.
  void Notified(std::string_view name, std::string_view instanceId, std::initializer_list<PlainField> fields = {});
  // Records and raises a notification of both forms: `plain` under `name` when the instance id is
  // empty, else `demandOnly` under name + "DemandOnly", with the instance id before the values.
  template <class... Args, class... Values>
  void Raise(std::string_view name, const std::string& instanceId, std::initializer_list<PlainField> fields,
             engine::Event<Args...>& plain, engine::Event<const std::string&, Args...>& demandOnly,
             const Values&... values) {
    if (instanceId.empty()) {
      Notified(name, instanceId, fields);
      plain.Invoke(values...);
    } else {
      _demandOnlyName.assign(name).append("DemandOnly");
      Notified(_demandOnlyName, instanceId, fields);
      demandOnly.Invoke(instanceId, values...);
    }
  }
  Slot& SlotOf(AdFormat format, const std::string& instanceId);
  ScriptedAdAnswer NextAnswer(std::deque<ScriptedAdAnswer>& script, const std::optional<IronSourceError>& standing,
                              int defaultDelay);
  std::string_view Load(AdFormat format, const std::string& instanceId);
  std::string_view Show(AdFormat format, const std::string& instanceId, const std::string& placement);
  void AnswerLoad(AdFormat format, const std::string& instanceId, const ScriptedAdAnswer& answer);
  void FailShow(AdFormat format, const std::string& instanceId, const IronSourceError& error, int delayFrames);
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
  std::deque<Delivery> _slots;       // every slot made; a deque, so that a slot stays put as more are made
  std::vector<uint32_t> _freeSlots;  // taken last in, first out
  std::vector<Queued> _queue;        // in the order the deliveries were caused
  std::vector<uint32_t> _dueRoom;    // the last tick's list of due deliveries, for its room
  std::string _demandOnlyName;  // a demand-only notification's name, in a buffer that keeps its room
  ServiceRecorder _recording{kIronSourceSource};
  UpdateTick _tick{_world, [this] { Tick(); }};
};

}  // namespace platform
