/*
 * Plays the part of the ad SDK locally, with loads and shows answered from settings and scripts
 * after a delay counted in frames. A public call changes the state at once and records its
 * outcome, but what subscribers hear is queued through Later and raised by Tick, so no handler
 * runs inside the call that caused it. Loaded ads are tracked per format and instance id, with an
 * empty id standing for the plain form throughout. One ad at most is on screen, shared by both
 * formats and both forms. A show goes through Show, Open, optionally Complete, and Close, and
 * settings are read on first use by Start.
 */
#include "platform/ads/iron_source_backend.hpp"

#include <array>
#include <span>
#include <stdexcept>
#include <utility>

#include "engine/assets/resources.hpp"
#include "engine/core/guard.hpp"
#include "engine/core/time.hpp"
#include "engine/log/log.hpp"
#include "platform/recording/backend_slot.hpp"
#include "platform/recording/run_overrides.hpp"
#include "platform/recording/scripted_answers.hpp"

namespace platform {
namespace {

// Inside this class an empty id means the plain form. Without this check a demand-only call with
// an empty id would work on the plain ad's slot and raise the plain notifications.
void RequireInstance(const std::string& instanceId) {
  if (instanceId.empty()) throw std::invalid_argument("a demand-only ad needs an instance id");
}

}  // namespace

// ---- settings ----

void ScriptedAdAnswer::Read(const engine::JsonReader& r) {
  // The delay may stay unset here; NextAnswer then fills in the default of the load or show. The
  // error fields matter only when fail is true.
  ReadDelayFrames(r, "delayFrames", delayFrames);
  r.Field("fail", fail);
  r.Field("code", error.code);
  r.Field("description", error.description);
}

void IronSourceSettings::Read(const engine::JsonReader& r) {
  r.Field("appKey", appKey);
  ReadDelayFrames(r, "loadDelayFrames", loadDelayFrames);
  ReadDelayFrames(r, "showDelayFrames", showDelayFrames);
  // A negative value is meaningful here: Tick counts down only from 0 or more, so -1 leaves the ad
  // open until the user closes it.
  ReadDelayFrames(r, "closeAfterFrames", closeAfterFrames, -1);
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
  // Written as a negated comparison so that NaN is rejected too; a plain "less than 0" test would
  // let it pass.
  if (r.Field("rewardedVideoUnavailableSeconds", rewardedVideoUnavailableSeconds) &&
      !(rewardedVideoUnavailableSeconds >= 0))
    r.Member("rewardedVideoUnavailableSeconds").Fail("must be 0 or more");
}

// ---- IronSourceBackend ----

namespace {
const char* FormatName(AdFormat format) { return format == AdFormat::Interstitial ? "interstitial" : "rewardedVideo"; }
}  // namespace

IronSourceBackend::IronSourceBackend(engine::World& world) : _world(world) {
  // Room for the deliveries a show, its close and the next load keep waiting at once, taken here.
  constexpr uint32_t kSlots = 8;
  // Deliveries live in numbered slots and the queue holds just the numbers, so a finished
  // delivery's storage is used again.
  _slots.resize(kSlots);
  _freeSlots.reserve(4 * kSlots);
  // Pushed from 7 down to 0, so the list's back, where Later takes from, hands out slot 0 first.
  for (uint32_t i = kSlots; i-- > 0;) _freeSlots.push_back(i);
  _queue.reserve(4 * kSlots);
  _dueRoom.reserve(4 * kSlots);
}

IronSourceBackend& IronSourceBackend::Get() { return LocalBackendOf<IronSourceBackend, IronSource>("ad-mediation SDK"); }

// Called before Start, this keeps the settings resource and the run overrides from being applied.
// Called later, it swaps the settings and decides anew whether there is an app key, but starts no
// load, and answers already queued keep the result they were given.
void IronSourceBackend::Configure(IronSourceSettings settings) {
  _settings = std::move(settings);
  _configured = true;
  if (_started) _initialized = !_settings.appKey.empty();
}

// Runs once, on the first public call that needs the SDK or on the first Tick, whichever comes
// first. The flag is set before the work, so a nested call returns at once.
void IronSourceBackend::Start() {
  if (_started) return;
  _started = true;
  if (!_configured) {
    // A settings file that does not fit names its file and field; the SDK then starts with the defaults.
    engine::Guarded([this] {
      if (auto asset = engine::Resources::Load<IronSourceSettings>(IronSourceSettings::ResourceName)) _settings = *asset;
    });
    // Has to follow the load above, which replaces the settings as a whole and would wipe out the
    // overrides.
    RunOverrides::ApplyTo(kIronSourceSource, _settings);  // a scenario's answers for this run
  }
  _initialized = !_settings.appKey.empty();
  _recording.Call("Init", {{"appKey", ServiceRecorder::Mask(_settings.appKey)}},
                  _initialized ? "started" : "no app key");
  // A missing key does not stop the SDK: loads are still accepted and answered with
  // kErrorInitFailed, so callers get a normal failure notification.
  if (!_initialized)
    engine::Log::Warning(std::string("ironSource: the settings \"") + IronSourceSettings::ResourceName +
                         "\" hold no app key; no ad will be served");
  // Comes after _initialized is set, because Load reads it to choose the answer.
  if (_settings.rewardedVideoAutoLoad) Load(AdFormat::RewardedVideo, {});
}

bool IronSourceBackend::IsInitialized() {
  Start();
  return _initialized;
}

bool IronSourceBackend::IsInterstitialReady() {
  Start();
  return _interstitial.ready;
}

void IronSourceBackend::LoadInterstitial() {
  Start();
  // The load runs first, as an argument, and its result becomes the recorded outcome. The record
  // still precedes the load's notification, which waits for a Tick. The other load and show calls
  // work the same way.
  Record("LoadInterstitial", {}, {}, Load(AdFormat::Interstitial, {}));
}

void IronSourceBackend::ShowInterstitial(const std::string& placement) {
  Start();
  Record("ShowInterstitial", {}, placement, Show(AdFormat::Interstitial, {}, placement));
}

bool IronSourceBackend::IsRewardedVideoAvailable() {
  Start();
  return _rewardedVideo.ready;
}

void IronSourceBackend::LoadRewardedVideo() {
  Start();
  Record("LoadRewardedVideo", {}, {}, Load(AdFormat::RewardedVideo, {}));
}

void IronSourceBackend::ShowRewardedVideo(const std::string& placement) {
  Start();
  Record("ShowRewardedVideo", {}, placement, Show(AdFormat::RewardedVideo, {}, placement));
}

bool IronSourceBackend::IsISDemandOnlyInterstitialReady(const std::string& instanceId) {
  RequireInstance(instanceId);
  Start();
  // Asking about an id that has not been used yet adds an entry for it.
  return SlotOf(AdFormat::Interstitial, instanceId).ready;
}

void IronSourceBackend::LoadISDemandOnlyInterstitial(const std::string& instanceId) {
  RequireInstance(instanceId);
  Start();
  Record("LoadISDemandOnlyInterstitial", instanceId, {}, Load(AdFormat::Interstitial, instanceId));
}

void IronSourceBackend::ShowISDemandOnlyInterstitial(const std::string& instanceId) {
  RequireInstance(instanceId);
  Start();
  Record("ShowISDemandOnlyInterstitial", instanceId, {}, Show(AdFormat::Interstitial, instanceId, {}));
}

bool IronSourceBackend::IsISDemandOnlyRewardedVideoAvailable(const std::string& instanceId) {
  RequireInstance(instanceId);
  Start();
  return SlotOf(AdFormat::RewardedVideo, instanceId).ready;
}

void IronSourceBackend::LoadISDemandOnlyRewardedVideo(const std::string& instanceId) {
  RequireInstance(instanceId);
  Start();
  Record("LoadISDemandOnlyRewardedVideo", instanceId, {}, Load(AdFormat::RewardedVideo, instanceId));
}

void IronSourceBackend::ShowISDemandOnlyRewardedVideo(const std::string& instanceId) {
  RequireInstance(instanceId);
  Start();
  Record("ShowISDemandOnlyRewardedVideo", instanceId, {}, Show(AdFormat::RewardedVideo, instanceId, {}));
}

void IronSourceBackend::OnApplicationPause(bool paused) {
  Start();
  _recording.Call("OnApplicationPause", {{"paused", paused}}, "ok");
  _paused = paused;
}

// Has a value from the moment a show is accepted, which is before the ad has opened.
std::optional<AdFormat> IronSourceBackend::ShowingFormat() const {
  if (!_showing) return std::nullopt;
  return _showing->format;
}

// Lists the raised notifications in recorded order as short strings. An entry with an instance id
// gets it in brackets; otherwise an availability flag is added, as in
// RewardedVideoAvailabilityChanged(false). Recorded calls are skipped.
std::vector<std::string> IronSourceBackend::Notifications() const {
  std::vector<std::string> names;
  for (const auto& e : _recording.Entries()) {
    if (e["kind"] != "notification") continue;
    std::string name = e["event"].get<std::string>();
    if (e.contains("instanceId")) name += "(" + e["instanceId"].get<std::string>() + ")";
    else if (e.contains("available")) name += e["available"].get<bool>() ? "(true)" : "(false)";
    names.push_back(std::move(name));
  }
  return names;
}

// ---- the user ----

bool IronSourceBackend::UserClick() {
  if (!IsAdOpen()) return false;
  _recording.Call("UserClick", {{"format", FormatName(_showing->format)}}, "clicked");
  Delivery& click = Later(0, Delivery::Kind::Click, _showing->format, _showing->instanceId);
  click.details = _settings.reward;
  // The placement named at the show replaces only the name; reward name and amount stay as
  // configured. With a configured amount of 1 and a show for "shop", the click carries "shop" and
  // 1.
  if (!_showing->placement.empty()) click.details.placementName = _showing->placement;
  return true;
}

bool IronSourceBackend::UserCompleteVideo() {
  // The completed flag limits a show to one reward, however often this is called.
  if (!IsAdOpen() || _showing->format != AdFormat::RewardedVideo || _showing->completed) return false;
  _recording.Call("UserCompleteVideo", {{"format", FormatName(_showing->format)}}, "completed");
  Complete();
  return true;
}

// Closing a rewarded video that has not been completed queues no reward; its Closed notification
// is recorded with rewarded false.
bool IronSourceBackend::UserClose() {
  if (!IsAdOpen()) return false;
  _recording.Call("UserClose", {{"format", FormatName(_showing->format)}},
                  _showing->format == AdFormat::RewardedVideo && !_showing->completed ? "closed early" : "closed");
  Close();
  return true;
}

bool IronSourceBackend::WatchAndClose() {
  if (!IsAdOpen()) return false;
  _recording.Call("WatchAndClose", {{"format", FormatName(_showing->format)}}, "watched");
  // Complete must come before Close: it reads the ad that Close clears, and the queue keeps this
  // order, so the reward is raised before Closed.
  if (_showing->format == AdFormat::RewardedVideo && !_showing->completed) Complete();
  Close();
  return true;
}

// ---- inside ----

void IronSourceBackend::Tick() {
  // Lets the automatic first load begin even when the game has not called the SDK yet.
  Start();
  // The buffer is moved out and handed back below to save an allocation per frame. A nested Tick
  // finds the member empty and works with a list of its own, leaving this one untouched.
  std::vector<uint32_t> due = std::move(_dueRoom);  // a delivery may tick again: it gets none
  due.clear();
  // Due entries are collected before any is delivered, so what a handler queues waits for a later
  // pass. A delay of 0 goes out on the next Tick; a delay of 2 drops to 1, then 0, and goes out on
  // the third.
  for (auto it = _queue.begin(); it != _queue.end();) {
    if (it->framesLeft <= 0) {
      due.push_back(it->slot);
      it = _queue.erase(it);
    } else {
      --it->framesLeft;
      ++it;
    }
  }
  for (const uint32_t slot : due) {
    // Guarded one by one, so a delivery that throws neither stops those after it nor keeps its
    // slot from being freed.
    engine::Guarded([&] { Deliver(_slots[slot]); });
    _freeSlots.push_back(slot);  // only now: what the delivery queued went into other slots
  }
  due.clear();
  // A nested Tick may have put its own buffer back already; the larger of the two is kept.
  if (due.capacity() > _dueRoom.capacity()) _dueRoom = std::move(due);

  // Runs after the deliveries, so the Tick that opens an ad also takes the first step. With
  // closeAfterFrames 2 the opening Tick leaves 1, the next leaves 0, the third closes the ad and
  // the fourth raises Closed.
  if (_showing && _showing->opened && _showing->framesLeft >= 0) {
    if (_showing->framesLeft > 0) {
      --_showing->framesLeft;
    } else {
      // Running out of time counts as having watched to the end, so an automatic close brings the
      // reward.
      if (_showing->format == AdFormat::RewardedVideo && !_showing->completed) Complete();
      Close();
    }
  }
}

// Queues a delivery and returns it for the caller to fill in. Slots are reused and only kind,
// format and id are set here; answer, details and completed may still hold values of an earlier
// delivery. A caller must set whichever of them Deliver reads for its kind.
IronSourceBackend::Delivery& IronSourceBackend::Later(int delayFrames, Delivery::Kind kind, AdFormat format,
                                                     const std::string& instanceId) {
  if (_freeSlots.empty()) {
    _freeSlots.push_back(static_cast<uint32_t>(_slots.size()));
    _slots.emplace_back();
  }
  const uint32_t slot = _freeSlots.back();
  Delivery& delivery = _slots[slot];
  delivery.kind = kind;
  delivery.format = format;
  delivery.instanceId.assign(instanceId);
  _queue.push_back({delayFrames, slot});
  // Taken off the free list last: if queueing throws, the slot is still listed as free and is not
  // lost.
  _freeSlots.pop_back();
  return delivery;
}

void IronSourceBackend::Deliver(const Delivery& d) {
  switch (d.kind) {
    case Delivery::Kind::AnswerLoad:
      AnswerLoad(d.format, d.instanceId, d.answer);
      break;
    case Delivery::Kind::FailShow: {
      const IronSourceError& error = d.answer.error;
      if (d.format == AdFormat::Interstitial)
        Raise("InterstitialAdShowFailed", d.instanceId, {{"code", error.code}, {"description", error.description}},
              InterstitialAdShowFailed, InterstitialAdShowFailedDemandOnly, error);
      else
        Raise("RewardedVideoAdShowFailed", d.instanceId, {{"code", error.code}, {"description", error.description}},
              RewardedVideoAdShowFailed, RewardedVideoAdShowFailedDemandOnly, error);
      break;
    }
    case Delivery::Kind::Open:
      Open();
      break;
    case Delivery::Kind::Click:
      if (d.format == AdFormat::Interstitial) {
        Raise("InterstitialAdClicked", d.instanceId, {}, InterstitialAdClicked, InterstitialAdClickedDemandOnly);
      } else if (d.instanceId.empty()) {
        // The plain form hands over the placement, the demand-only form only its instance id.
        Notified("RewardedVideoAdClicked", d.instanceId);
        RewardedVideoAdClicked.Invoke(d.details);
      } else {
        Notified("RewardedVideoAdClickedDemandOnly", d.instanceId);
        RewardedVideoAdClickedDemandOnly.Invoke(d.instanceId);
      }
      break;
    // No format check is needed, since the places that call Complete have made sure that a
    // rewarded video is showing. The demand-only form has no Ended notification, just the reward.
    case Delivery::Kind::Complete:
      if (d.instanceId.empty()) {
        Notified("RewardedVideoAdEnded", {});
        RewardedVideoAdEnded.Invoke();
        Notified("RewardedVideoAdRewarded", {},
                 {{"placement", d.details.placementName}, {"reward", d.details.rewardName}, {"amount", d.details.rewardAmount}});
        RewardedVideoAdRewarded.Invoke(d.details);
      } else {
        Notified("RewardedVideoAdRewardedDemandOnly", d.instanceId);
        RewardedVideoAdRewardedDemandOnly.Invoke(d.instanceId);
      }
      break;
    case Delivery::Kind::Close:
      if (d.format == AdFormat::Interstitial) {
        Raise("InterstitialAdClosed", d.instanceId, {}, InterstitialAdClosed, InterstitialAdClosedDemandOnly);
      } else {
        Raise("RewardedVideoAdClosed", d.instanceId, {{"rewarded", d.completed}}, RewardedVideoAdClosed,
              RewardedVideoAdClosedDemandOnly);
        // Comes after Closed has been raised. If a handler has already asked for the next video,
        // Load finds that request pending and adds nothing.
        if (d.instanceId.empty() && _settings.rewardedVideoAutoLoad) Load(AdFormat::RewardedVideo, {});
      }
      break;
  }
}

void IronSourceBackend::Record(const char* name, const std::string& instanceId, const std::string& placement,
                               std::string_view outcome) {
  std::array<PlainField, 2> fields{};
  size_t n = 0;
  if (!instanceId.empty()) fields[n++] = {"instanceId", instanceId};
  if (!placement.empty()) fields[n++] = {"placement", placement};
  _recording.CallPlain(name, std::span<const PlainField>(fields.data(), n), outcome);
}

// Callers use this just before invoking the event, so the record shows a notification ahead of
// whatever its handlers do. The given fields and the id together must fit in kMaxPlainFields.
void IronSourceBackend::Notified(std::string_view name, std::string_view instanceId,
                                 std::initializer_list<PlainField> fields) {
  std::array<PlainField, kMaxPlainFields> all{};
  size_t n = 0;
  for (const PlainField& f : fields) all[n++] = f;
  if (!instanceId.empty()) all[n++] = {"instanceId", instanceId};
  _recording.NotificationPlain(name, std::span<const PlainField>(all.data(), n));
}

// Finds the load state for a format and id, adding an entry the first time an id is seen. The same
// id under the two formats has two separate states.
IronSourceBackend::Slot& IronSourceBackend::SlotOf(AdFormat format, const std::string& instanceId) {
  if (instanceId.empty()) return format == AdFormat::Interstitial ? _interstitial : _rewardedVideo;
  auto& instances = format == AdFormat::Interstitial ? _interstitialInstances : _rewardedVideoInstances;
  for (auto& [id, slot] : instances)
    if (id == instanceId) return slot;
  instances.emplace_back(instanceId, Slot{});
  return instances.back().second;
}

// A scripted answer wins over the standing error, so an entry with fail false succeeds even while
// an error is set. With neither, the answer is success.
ScriptedAdAnswer IronSourceBackend::NextAnswer(std::deque<ScriptedAdAnswer>& script,
                                               const std::optional<IronSourceError>& standing, int defaultDelay) {
  ScriptedAdAnswer answer;
  if (std::optional<ScriptedAdAnswer> scripted = TakeNext(script)) {
    answer = std::move(*scripted);
  } else if (standing) {
    answer.fail = true;
    answer.error = *standing;
  }
  // Callers dereference the delay, so it must be set on return. The test is for presence, not
  // value: a scripted delay of 0 stays 0.
  if (!answer.delayFrames) answer.delayFrames = defaultDelay;
  return answer;
}

std::string_view IronSourceBackend::Load(AdFormat format, const std::string& instanceId) {
  Slot& slot = SlotOf(format, instanceId);
  // Returning before NextAnswer also means that repeated calls use up no scripted answers.
  if (slot.loading) return "pending";  // the pending answer serves this load too
  slot.loading = true;
  ScriptedAdAnswer answer;
  if (!_initialized) {
    answer.fail = true;
    answer.error = {kErrorInitFailed, "Init failure: the SDK has no app key"};
    // This branch bypasses NextAnswer, so it has to set the delay that is dereferenced below.
    // Scripted answers stay in place for when a key is configured.
    answer.delayFrames = _settings.loadDelayFrames;
  } else if (format == AdFormat::Interstitial) {
    answer = NextAnswer(_settings.interstitialLoads, _settings.interstitialLoadError, _settings.loadDelayFrames);
  } else {
    answer = NextAnswer(_settings.rewardedVideoLoads, _settings.rewardedVideoLoadError, _settings.loadDelayFrames);
  }
  Later(*answer.delayFrames, Delivery::Kind::AnswerLoad, format, instanceId).answer = answer;
  return "loading";
}

// A failed load keeps an ad that was loaded before it.
void IronSourceBackend::AnswerLoad(AdFormat format, const std::string& instanceId, const ScriptedAdAnswer& answer) {
  // No fill for rewarded videos until that much of the run has passed: the answer waits.
  if (format == AdFormat::RewardedVideo && !answer.fail &&
      engine::Time::UnscaledTime() < _settings.rewardedVideoUnavailableSeconds) {
    // Queued again on each Tick until the time is reached. The slot still counts as loading
    // meanwhile, so further loads report pending. Failures are not held back.
    Later(0, Delivery::Kind::AnswerLoad, format, instanceId).answer = answer;  // a slot of its own
    return;
  }
  Slot& slot = SlotOf(format, instanceId);
  // Cleared before the notifications, so a handler can start a new load straight away instead of
  // being told that one is pending.
  slot.loading = false;
  if (answer.fail) {
    if (format == AdFormat::Interstitial)
      Raise("InterstitialAdLoadFailed", instanceId, {{"code", answer.error.code}, {"description", answer.error.description}}, InterstitialAdLoadFailed,
            InterstitialAdLoadFailedDemandOnly, answer.error);
    else
      Raise("RewardedVideoAdLoadFailed", instanceId, {{"code", answer.error.code}, {"description", answer.error.description}}, RewardedVideoAdLoadFailed,
            RewardedVideoAdLoadFailedDemandOnly, answer.error);
    return;
  }
  // Availability is announced only when it changes. Reloading while a video is already loaded
  // raises Ready but no second availability notice.
  bool wasReady = slot.ready;
  // Set before the handlers run, so one that shows the ad on hearing it is ready finds it loaded.
  slot.ready = true;
  if (format == AdFormat::Interstitial) {
    Raise("InterstitialAdReady", instanceId, {}, InterstitialAdReady, InterstitialAdReadyDemandOnly);
  } else if (instanceId.empty()) {
    Notified("RewardedVideoAdReady", {});
    RewardedVideoAdReady.Invoke();
    if (!wasReady) {
      Notified("RewardedVideoAvailabilityChanged", {}, {{"available", true}});
      RewardedVideoAvailabilityChanged.Invoke(true);
    }
  } else {
    Notified("RewardedVideoAdLoadedDemandOnly", instanceId);
    RewardedVideoAdLoadedDemandOnly.Invoke(instanceId);
  }
}

// Settles the show at once and queues the result. An ad already showing is checked before a
// missing one, so a second show gets kErrorAdShowing even if nothing is loaded. Neither of these
// failures uses up a scripted answer.
std::string_view IronSourceBackend::Show(AdFormat format, const std::string& instanceId, const std::string& placement) {
  Slot& slot = SlotOf(format, instanceId);
  if (_showing) {
    FailShow(format, instanceId, {kErrorAdShowing, "Show Fail - another ad is showing"}, _settings.showDelayFrames);
    return "failed: another ad is showing";
  }
  if (!slot.ready) {
    FailShow(format, instanceId, {kErrorNoAdsToShow, "Show Fail - No ads to show"}, _settings.showDelayFrames);
    return "failed: no ad loaded";
  }
  ScriptedAdAnswer answer =
      format == AdFormat::Interstitial
          ? NextAnswer(_settings.interstitialShows, _settings.interstitialShowError, _settings.showDelayFrames)
          : NextAnswer(_settings.rewardedVideoShows, _settings.rewardedVideoShowError, _settings.showDelayFrames);
  if (answer.fail) {
    FailShow(format, instanceId, answer.error, *answer.delayFrames);  // the ad stays loaded
    return "failed: scripted";
  }
  // One load serves one accepted show.
  slot.ready = false;
  // Claimed now rather than on opening, so another show during the opening delay is refused. The
  // -1 holds off the automatic close until Open sets the real count.
  _showing = Showing{format, instanceId, placement, false, false, -1};
  Later(*answer.delayFrames, Delivery::Kind::Open, format, instanceId);
  return "showing";
}

void IronSourceBackend::FailShow(AdFormat format, const std::string& instanceId, const IronSourceError& error,
                                 int delayFrames) {
  Later(delayFrames, Delivery::Kind::FailShow, format, instanceId).answer.error = error;
}

void IronSourceBackend::Open() {
  if (!_showing) return;
  _showing->opened = true;
  _showing->framesLeft = _settings.closeAfterFrames;
  // Copied because a handler of the first notification may close the ad, which clears _showing
  // while the id is still needed below.
  const std::string id = _showing->instanceId;
  if (_showing->format == AdFormat::Interstitial) {
    Raise("InterstitialAdOpened", id, {}, InterstitialAdOpened, InterstitialAdOpenedDemandOnly);
    if (id.empty()) {
      Notified("InterstitialAdShowSucceeded", {});
      InterstitialAdShowSucceeded.Invoke();
    }
  } else {
    Raise("RewardedVideoAdOpened", id, {}, RewardedVideoAdOpened, RewardedVideoAdOpenedDemandOnly);
    if (id.empty()) {
      Notified("RewardedVideoAdStarted", {});
      RewardedVideoAdStarted.Invoke();
      // The slot stopped being ready when the show was accepted, so IsRewardedVideoAvailable may
      // already answer false some frames before subscribers are told.
      Notified("RewardedVideoAvailabilityChanged", {}, {{"available", false}});
      RewardedVideoAvailabilityChanged.Invoke(false);
    }
  }
}

// The video on screen has played to its end: Ended (plain form) and the reward, on the next update.
void IronSourceBackend::Complete() {
  // Set now rather than on delivery, so a second completion in the same frame is refused and a
  // Close that follows carries the flag along.
  _showing->completed = true;
  Delivery& complete = Later(0, Delivery::Kind::Complete, _showing->format, _showing->instanceId);
  complete.details = _settings.reward;
  if (!_showing->placement.empty()) complete.details.placementName = _showing->placement;
}

// The ad on screen goes away now; Closed goes out on the next update (then a plain rewarded video is
// loaded again when the SDK loads them itself).
void IronSourceBackend::Close() {
  // The completed flag and the id are copied into the delivery before the ad is cleared. Once it
  // is, a new show can be accepted even though Closed has not been raised yet.
  Later(0, Delivery::Kind::Close, _showing->format, _showing->instanceId).completed = _showing->completed;
  _showing.reset();
}

}  // namespace platform
