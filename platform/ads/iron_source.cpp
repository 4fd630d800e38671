#include "platform/ads/iron_source.hpp"

#include <atomic>
#include <stdexcept>
#include <utility>

#include "engine/assets/resources.hpp"
#include "engine/core/guard.hpp"
#include "engine/core/time.hpp"
#include "engine/log/log.hpp"

namespace platform {
namespace {

std::atomic<uint64_t> gNextSerial{1};

void ReadDelay(const engine::JsonReader& r, std::string_view key, int& out, int minimum) {
  if (r.Field(key, out) && out < minimum)
    r.Member(key).Fail(minimum == 0 ? "must be 0 or more" : "must be -1 or more");
}

void RequireInstance(const std::string& instanceId) {
  if (instanceId.empty()) throw std::invalid_argument("a demand-only ad needs an instance id");
}

}  // namespace

// ---- settings ----

void IronSourceError::Read(const engine::JsonReader& r) {
  r.Field("code", code);
  r.Field("description", description);
}

void IronSourcePlacement::Read(const engine::JsonReader& r) {
  r.Field("placementName", placementName);
  r.Field("rewardName", rewardName);
  r.Field("rewardAmount", rewardAmount);
}

void ScriptedAdAnswer::Read(const engine::JsonReader& r) {
  if (r.Has("delayFrames")) {
    int frames = 0;
    ReadDelay(r, "delayFrames", frames, 0);
    delayFrames = frames;
  }
  r.Field("fail", fail);
  r.Field("code", error.code);
  r.Field("description", error.description);
}

void IronSourceSettings::Read(const engine::JsonReader& r) {
  r.Field("appKey", appKey);
  ReadDelay(r, "loadDelayFrames", loadDelayFrames, 0);
  ReadDelay(r, "showDelayFrames", showDelayFrames, 0);
  ReadDelay(r, "closeAfterFrames", closeAfterFrames, -1);
  r.Field("rewardedVideoAutoLoad", rewardedVideoAutoLoad);
  r.Field("reward", reward);
  r.Field("interstitialLoadError", interstitialLoadError);
  r.Field("interstitialShowError", interstitialShowError);
  r.Field("rewardedVideoLoadError", rewardedVideoLoadError);
  r.Field("rewardedVideoShowError", rewardedVideoShowError);
  r.Field("interstitialLoads", interstitialLoads);
  r.Field("interstitialShows", interstitialShows);
  r.Field("rewardedVideoLoads", rewardedVideoLoads);
  r.Field("rewardedVideoShows", rewardedVideoShows);
}

// ---- IronSource ----

IronSource::IronSource(engine::World& world) : _world(world), _serial(gNextSerial++) {
  _hook = _world.AddPhaseHook(engine::FramePhase::UpdateBegin, [this] { Tick(); });
}

IronSource::~IronSource() { _world.RemovePhaseHook(_hook); }

IronSource& IronSource::Get() { return engine::World::Current().GetService<IronSource>(); }

void IronSource::Configure(IronSourceSettings settings) {
  _settings = std::move(settings);
  _configured = true;
  if (_started) _initialized = !_settings.appKey.empty();
}

void IronSource::Start() {
  if (_started) return;
  _started = true;
  if (!_configured) {
    // A settings file that does not fit names its file and field; the SDK then starts with the defaults.
    engine::Guarded([this] {
      if (auto asset = engine::Resources::Load<IronSourceSettings>(IronSourceSettings::ResourceName)) _settings = *asset;
    });
  }
  _initialized = !_settings.appKey.empty();
  Record("Init", {});
  if (!_initialized)
    engine::Log::Warning(std::string("ironSource: the settings \"") + IronSourceSettings::ResourceName +
                         "\" hold no app key; no ad will be served");
  if (_settings.rewardedVideoAutoLoad) Load(AdFormat::RewardedVideo, {});
}

bool IronSource::IsInitialized() {
  Start();
  return _initialized;
}

bool IronSource::IsInterstitialReady() {
  Start();
  return _interstitial.ready;
}

void IronSource::LoadInterstitial() {
  Start();
  Record("LoadInterstitial", {});
  Load(AdFormat::Interstitial, {});
}

void IronSource::ShowInterstitial(const std::string& placement) {
  Start();
  Record("ShowInterstitial", placement);
  Show(AdFormat::Interstitial, {}, placement);
}

bool IronSource::IsRewardedVideoAvailable() {
  Start();
  return _rewardedVideo.ready;
}

void IronSource::LoadRewardedVideo() {
  Start();
  Record("LoadRewardedVideo", {});
  Load(AdFormat::RewardedVideo, {});
}

void IronSource::ShowRewardedVideo(const std::string& placement) {
  Start();
  Record("ShowRewardedVideo", placement);
  Show(AdFormat::RewardedVideo, {}, placement);
}

bool IronSource::IsISDemandOnlyInterstitialReady(const std::string& instanceId) {
  RequireInstance(instanceId);
  Start();
  return SlotOf(AdFormat::Interstitial, instanceId).ready;
}

void IronSource::LoadISDemandOnlyInterstitial(const std::string& instanceId) {
  RequireInstance(instanceId);
  Start();
  Record("LoadISDemandOnlyInterstitial", instanceId);
  Load(AdFormat::Interstitial, instanceId);
}

void IronSource::ShowISDemandOnlyInterstitial(const std::string& instanceId) {
  RequireInstance(instanceId);
  Start();
  Record("ShowISDemandOnlyInterstitial", instanceId);
  Show(AdFormat::Interstitial, instanceId, {});
}

bool IronSource::IsISDemandOnlyRewardedVideoAvailable(const std::string& instanceId) {
  RequireInstance(instanceId);
  Start();
  return SlotOf(AdFormat::RewardedVideo, instanceId).ready;
}

void IronSource::LoadISDemandOnlyRewardedVideo(const std::string& instanceId) {
  RequireInstance(instanceId);
  Start();
  Record("LoadISDemandOnlyRewardedVideo", instanceId);
  Load(AdFormat::RewardedVideo, instanceId);
}

void IronSource::ShowISDemandOnlyRewardedVideo(const std::string& instanceId) {
  RequireInstance(instanceId);
  Start();
  Record("ShowISDemandOnlyRewardedVideo", instanceId);
  Show(AdFormat::RewardedVideo, instanceId, {});
}

void IronSource::OnApplicationPause(bool paused) {
  Start();
  Record("OnApplicationPause", paused ? "true" : "false");
  _paused = paused;
}

std::optional<AdFormat> IronSource::ShowingFormat() const {
  if (!_showing) return std::nullopt;
  return _showing->format;
}

int IronSource::CallCount(const std::string& name) const {
  int n = 0;
  for (const auto& call : _calls)
    if (call.name == name) ++n;
  return n;
}

// ---- the user ----

bool IronSource::UserClick() {
  if (!_showing || !_showing->opened) return false;
  Showing s = *_showing;
  IronSourcePlacement details = _settings.reward;
  if (!s.placement.empty()) details.placementName = s.placement;
  Later(0, [this, s, details] {
    bool plain = s.instanceId.empty();
    if (s.format == AdFormat::Interstitial) {
      if (plain) {
        Notified("InterstitialAdClicked");
        InterstitialAdClicked.Invoke();
      } else {
        Notified("InterstitialAdClickedDemandOnly(" + s.instanceId + ")");
        InterstitialAdClickedDemandOnly.Invoke(s.instanceId);
      }
    } else {
      if (plain) {
        Notified("RewardedVideoAdClicked");
        RewardedVideoAdClicked.Invoke(details);
      } else {
        Notified("RewardedVideoAdClickedDemandOnly(" + s.instanceId + ")");
        RewardedVideoAdClickedDemandOnly.Invoke(s.instanceId);
      }
    }
  });
  return true;
}

bool IronSource::UserCompleteVideo() {
  if (!_showing || !_showing->opened || _showing->format != AdFormat::RewardedVideo || _showing->completed) return false;
  Complete();
  return true;
}

bool IronSource::UserClose() {
  if (!_showing || !_showing->opened) return false;
  Close();
  return true;
}

// ---- inside ----

void IronSource::Tick() {
  Start();
  std::vector<std::function<void()>> due;
  for (auto it = _queue.begin(); it != _queue.end();) {
    if (it->framesLeft <= 0) {
      due.push_back(std::move(it->deliver));
      it = _queue.erase(it);
    } else {
      --it->framesLeft;
      ++it;
    }
  }
  for (auto& deliver : due) engine::Guarded(deliver);

  if (_showing && _showing->opened && _showing->framesLeft >= 0) {
    if (_showing->framesLeft > 0) {
      --_showing->framesLeft;
    } else {
      if (_showing->format == AdFormat::RewardedVideo && !_showing->completed) Complete();
      Close();
    }
  }
}

void IronSource::Later(int delayFrames, std::function<void()> deliver) {
  _queue.push_back({delayFrames, std::move(deliver)});
}

void IronSource::Record(const char* name, const std::string& detail) {
  _calls.push_back({name, detail, engine::Time::FrameCount()});
  if (_listener) {
    nlohmann::json line{{"service", "ad-mediation"}, {"call", name}};
    if (!detail.empty()) line["detail"] = detail;
    _listener(line);
  }
}

void IronSource::Notified(const std::string& name) {
  _notifications.push_back(name);
  if (_listener) _listener(nlohmann::json{{"service", "ad-mediation"}, {"notification", name}});
}

IronSource::Slot& IronSource::SlotOf(AdFormat format, const std::string& instanceId) {
  if (instanceId.empty()) return format == AdFormat::Interstitial ? _interstitial : _rewardedVideo;
  auto& instances = format == AdFormat::Interstitial ? _interstitialInstances : _rewardedVideoInstances;
  for (auto& [id, slot] : instances)
    if (id == instanceId) return slot;
  instances.emplace_back(instanceId, Slot{});
  return instances.back().second;
}

ScriptedAdAnswer IronSource::NextAnswer(std::vector<ScriptedAdAnswer>& script,
                                        const std::optional<IronSourceError>& standing, int defaultDelay) {
  ScriptedAdAnswer answer;
  if (!script.empty()) {
    answer = std::move(script.front());
    script.erase(script.begin());
  } else if (standing) {
    answer.fail = true;
    answer.error = *standing;
  }
  if (!answer.delayFrames) answer.delayFrames = defaultDelay;
  return answer;
}

void IronSource::Load(AdFormat format, const std::string& instanceId) {
  Slot& slot = SlotOf(format, instanceId);
  if (slot.loading) return;  // the pending answer serves this load too
  slot.loading = true;
  ScriptedAdAnswer answer;
  if (!_initialized) {
    answer.fail = true;
    answer.error = {kErrorInitFailed, "Init failure: the SDK has no app key"};
    answer.delayFrames = _settings.loadDelayFrames;
  } else if (format == AdFormat::Interstitial) {
    answer = NextAnswer(_settings.interstitialLoads, _settings.interstitialLoadError, _settings.loadDelayFrames);
  } else {
    answer = NextAnswer(_settings.rewardedVideoLoads, _settings.rewardedVideoLoadError, _settings.loadDelayFrames);
  }
  int delay = *answer.delayFrames;
  Later(delay, [this, format, instanceId, answer] { AnswerLoad(format, instanceId, answer); });
}

// A failed load keeps an ad that was loaded before it.
void IronSource::AnswerLoad(AdFormat format, std::string instanceId, ScriptedAdAnswer answer) {
  Slot& slot = SlotOf(format, instanceId);
  slot.loading = false;
  bool plain = instanceId.empty();
  const std::string suffix = plain ? "" : "DemandOnly(" + instanceId + ")";
  if (answer.fail) {
    if (format == AdFormat::Interstitial) {
      Notified("InterstitialAdLoadFailed" + suffix);
      if (plain) InterstitialAdLoadFailed.Invoke(answer.error);
      else InterstitialAdLoadFailedDemandOnly.Invoke(instanceId, answer.error);
    } else {
      Notified("RewardedVideoAdLoadFailed" + suffix);
      if (plain) RewardedVideoAdLoadFailed.Invoke(answer.error);
      else RewardedVideoAdLoadFailedDemandOnly.Invoke(instanceId, answer.error);
    }
    return;
  }
  bool wasReady = slot.ready;
  slot.ready = true;
  if (format == AdFormat::Interstitial) {
    Notified("InterstitialAdReady" + suffix);
    if (plain) InterstitialAdReady.Invoke();
    else InterstitialAdReadyDemandOnly.Invoke(instanceId);
  } else if (plain) {
    Notified("RewardedVideoAdReady");
    RewardedVideoAdReady.Invoke();
    if (!wasReady) {
      Notified("RewardedVideoAvailabilityChanged(true)");
      RewardedVideoAvailabilityChanged.Invoke(true);
    }
  } else {
    Notified("RewardedVideoAdLoaded" + suffix);
    RewardedVideoAdLoadedDemandOnly.Invoke(instanceId);
  }
}

void IronSource::Show(AdFormat format, const std::string& instanceId, const std::string& placement) {
  Slot& slot = SlotOf(format, instanceId);
  if (_showing) {
    FailShow(format, instanceId, {kErrorAdShowing, "Show Fail - another ad is showing"}, _settings.showDelayFrames);
    return;
  }
  if (!slot.ready) {
    FailShow(format, instanceId, {kErrorNoAdsToShow, "Show Fail - No ads to show"}, _settings.showDelayFrames);
    return;
  }
  ScriptedAdAnswer answer =
      format == AdFormat::Interstitial
          ? NextAnswer(_settings.interstitialShows, _settings.interstitialShowError, _settings.showDelayFrames)
          : NextAnswer(_settings.rewardedVideoShows, _settings.rewardedVideoShowError, _settings.showDelayFrames);
  if (answer.fail) {
    FailShow(format, instanceId, answer.error, *answer.delayFrames);  // the ad stays loaded
    return;
  }
  slot.ready = false;
  _showing = Showing{format, instanceId, placement, false, false, -1};
  Later(*answer.delayFrames, [this] { Open(); });
}

void IronSource::FailShow(AdFormat format, std::string instanceId, IronSourceError error, int delayFrames) {
  Later(delayFrames, [this, format, instanceId, error] {
    bool plain = instanceId.empty();
    const std::string suffix = plain ? "" : "DemandOnly(" + instanceId + ")";
    if (format == AdFormat::Interstitial) {
      Notified("InterstitialAdShowFailed" + suffix);
      if (plain) InterstitialAdShowFailed.Invoke(error);
      else InterstitialAdShowFailedDemandOnly.Invoke(instanceId, error);
    } else {
      Notified("RewardedVideoAdShowFailed" + suffix);
      if (plain) RewardedVideoAdShowFailed.Invoke(error);
      else RewardedVideoAdShowFailedDemandOnly.Invoke(instanceId, error);
    }
  });
}

void IronSource::Open() {
  if (!_showing) return;
  _showing->opened = true;
  _showing->framesLeft = _settings.closeAfterFrames;
  const std::string id = _showing->instanceId;
  if (_showing->format == AdFormat::Interstitial) {
    if (id.empty()) {
      Notified("InterstitialAdOpened");
      InterstitialAdOpened.Invoke();
      Notified("InterstitialAdShowSucceeded");
      InterstitialAdShowSucceeded.Invoke();
    } else {
      Notified("InterstitialAdOpenedDemandOnly(" + id + ")");
      InterstitialAdOpenedDemandOnly.Invoke(id);
    }
  } else if (id.empty()) {
    Notified("RewardedVideoAdOpened");
    RewardedVideoAdOpened.Invoke();
    Notified("RewardedVideoAdStarted");
    RewardedVideoAdStarted.Invoke();
    Notified("RewardedVideoAvailabilityChanged(false)");
    RewardedVideoAvailabilityChanged.Invoke(false);
  } else {
    Notified("RewardedVideoAdOpenedDemandOnly(" + id + ")");
    RewardedVideoAdOpenedDemandOnly.Invoke(id);
  }
}

// The video on screen has played to its end: Ended (plain form) and the reward, on the next update.
void IronSource::Complete() {
  _showing->completed = true;
  const std::string id = _showing->instanceId;
  IronSourcePlacement details = _settings.reward;
  if (!_showing->placement.empty()) details.placementName = _showing->placement;
  Later(0, [this, id, details] {
    if (id.empty()) {
      Notified("RewardedVideoAdEnded");
      RewardedVideoAdEnded.Invoke();
      Notified("RewardedVideoAdRewarded");
      RewardedVideoAdRewarded.Invoke(details);
    } else {
      Notified("RewardedVideoAdRewardedDemandOnly(" + id + ")");
      RewardedVideoAdRewardedDemandOnly.Invoke(id);
    }
  });
}

// The ad on screen goes away now; Closed goes out on the next update (then a plain rewarded video is
// loaded again when the SDK loads them itself).
void IronSource::Close() {
  Showing s = *_showing;
  _showing.reset();
  Later(0, [this, s] {
    bool plain = s.instanceId.empty();
    if (s.format == AdFormat::Interstitial) {
      if (plain) {
        Notified("InterstitialAdClosed");
        InterstitialAdClosed.Invoke();
      } else {
        Notified("InterstitialAdClosedDemandOnly(" + s.instanceId + ")");
        InterstitialAdClosedDemandOnly.Invoke(s.instanceId);
      }
    } else {
      if (plain) {
        Notified("RewardedVideoAdClosed");
        RewardedVideoAdClosed.Invoke();
      } else {
        Notified("RewardedVideoAdClosedDemandOnly(" + s.instanceId + ")");
        RewardedVideoAdClosedDemandOnly.Invoke(s.instanceId);
      }
      if (plain && _settings.rewardedVideoAutoLoad) Load(AdFormat::RewardedVideo, {});
    }
  });
}

}  // namespace platform
