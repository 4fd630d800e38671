/*
 * Builds one object per analytics call and either sends it to the GameAnalytics SDK at once or
 * parks it until the service starts. The public Track methods fill an event and pass it to the
 * private Track, which picks between dropping, sending and queueing from two static flags.
 * Initialize drains the queue through the same virtual Track of each event. Ad events have a
 * shortcut: once the service runs, they are written into one static record instead of a new
 * allocation.
 */
#include "sdk/analytics/providers/vexo_game_analytics_wrapper.hpp"

#include <exception>
#include <utility>

#include "engine/core/game_object.hpp"
#include "engine/core/run_state.hpp"
#include "engine/core/world.hpp"
#include "sdk/analytics/providers/providers_internal.hpp"
#include "sdk/foundation/vexo_log.hpp"

namespace vexo {

using platform::GameAnalytics;

// The initializer runs during static initialization and registers the reset. _sendingAdBusy is not
// reset here because the guard in TrackAdEvent clears it when each send ends.
const bool VexoGameAnalyticsWrapper::_forgottenWithTheRun = engine::OnResetRunState([] {
  _isInitialized = false;
  _isDisabled = false;
  QueuedEvents.clear();
  _droppedFromQueue = 0;
});

// The test is for presence, not for value: a score of 0 still takes the call with a score.
void VexoGameAnalyticsWrapper::ProgressEvent::Track() {
  if (Score)
    GameAnalytics::AddProgressionEvent(ProgressionStatus, Progression01, Progression02, Progression03, *Score, Fields, false);
  else
    GameAnalytics::AddProgressionEvent(ProgressionStatus, Progression01, Progression02, Progression03, Fields, false);
}

void VexoGameAnalyticsWrapper::DesignEvent::Track() {
  if (EventValue) GameAnalytics::AddDesignEvent(EventName, *EventValue);
  else GameAnalytics::AddDesignEvent(EventName);
}

// A reason wins over a duration: with both set, the duration is not sent.
void VexoGameAnalyticsWrapper::AdEvent::Track() {
  if (NoAdReason) GameAnalytics::AddAdEvent(ADAction, ADType, ADSdkName, ADPlacement, *NoAdReason, Fields, false);
  else if (Duration) GameAnalytics::AddAdEvent(ADAction, ADType, ADSdkName, ADPlacement, *Duration, Fields, false);
  else GameAnalytics::AddAdEvent(ADAction, ADType, ADSdkName, ADPlacement, Fields, false);
}

void VexoGameAnalyticsWrapper::ErrorEvent::Track() { GameAnalytics::AddErrorEvent(Severity, Message, Fields, false); }

bool VexoGameAnalyticsWrapper::Initialize(bool consent) {
  if (!consent) {
    Disable();
    // After an earlier start this is still true, although Disable has just made the wrapper drop
    // every later event.
    return _isInitialized;
  }
  if (_isInitialized) return true;
  InstantiateGameAnalytics();
  while (!QueuedEvents.empty()) {
    // The event leaves the queue before its call, so a call that throws cannot be met again by the
    // loop, and one that ends in Disable clears the queue without destroying the event being sent.
    std::unique_ptr<GameAnalyticsEvent> next = std::move(QueuedEvents.front());
    QueuedEvents.pop_front();
    // One event the service refuses must not keep every later event from it for the rest of the run.
    try {
      next->Track();
    } catch (const std::exception& e) {
      VexoLog::LogException(e);
    } catch (...) {
      VexoLog::LogException(std::current_exception());
    }
  }
  // Set only after the drain. An event tracked from inside one of the calls above therefore joins
  // the back of the queue and is sent by the same loop, behind the older ones. If the start
  // throws, the flag stays false and a later call tries again.
  _isInitialized = true;
  return true;
}

void VexoGameAnalyticsWrapper::InstantiateGameAnalytics() {
  auto* component = engine::FindFirstObjectOfType<GameAnalytics>();
  if (component == nullptr) {
    engine::GameObject& object = engine::GameObject::Create("GameAnalytics");
    object.AddComponent<GameAnalytics>();
  } else {
    component->GetGameObject().SetName("GameAnalytics");
  }
  GameAnalytics::Initialize();
}

void VexoGameAnalyticsWrapper::Disable() {
  _isDisabled = true;
  // Events discarded here are not added to _droppedFromQueue, which counts only those pushed out
  // at the bound.
  QueuedEvents.clear();
}

void VexoGameAnalyticsWrapper::Track(std::unique_ptr<GameAnalyticsEvent> event) {
  if (_isDisabled) return;
  if (_isInitialized) {
    event->Track();
    return;
  }
  // With 1000 events waiting, the next one removes the front, raises the counter by one and is
  // appended, so the size stays at 1000.
  if (QueuedEvents.size() >= MaxQueuedEvents) {
    QueuedEvents.pop_front();
    ++_droppedFromQueue;
  }
  QueuedEvents.push_back(std::move(event));
}

void VexoGameAnalyticsWrapper::TrackProgressEvent(platform::GAProgressionStatus status, std::string progression01,
                                                  std::string progression02, std::string progression03,
                                                  std::optional<int32_t> score, std::optional<FieldMap> fields) {
  // Track checks the flag again; returning here merely spares building an event that would be
  // dropped.
  if (_isDisabled) return;
  auto event = std::make_unique<ProgressEvent>();
  event->ProgressionStatus = status;
  event->Progression01 = std::move(progression01);
  event->Progression02 = std::move(progression02);
  event->Progression03 = std::move(progression03);
  event->Score = score;
  event->Fields = std::move(fields);
  Track(std::move(event));
}

void VexoGameAnalyticsWrapper::TrackAdEvent(platform::GAAdAction action, std::string_view placement,
                                            std::string_view sdkName, platform::GAAdType type,
                                            std::optional<int64_t> duration,
                                            std::optional<platform::GAAdError> noAdReason,
                                            const std::optional<FieldMap>& fields) {
  if (_isDisabled) return;
  // Has to write every member, since the record may still hold the previous ad: a Duration left
  // unassigned would go out with the wrong event.
  const auto fill = [&](AdEvent& event, FieldMap& spare) {
    event.ADAction = action;
    event.ADPlacement.assign(placement);
    event.ADSdkName.assign(sdkName);
    event.ADType = type;
    event.Duration = duration;
    event.NoAdReason = noAdReason;
    if (!fields) {
      event.Fields.reset();
      return;
    }
    if (!event.Fields) event.Fields.emplace();
    // The sizes must match before the loop, which overwrites entry by entry: three old fields and
    // two new ones must leave two.
    providers_internal::ResizeKeepingRoom(*event.Fields, spare, fields->size());
    for (size_t i = 0; i < fields->size(); ++i) {
      (*event.Fields)[i].first.assign((*fields)[i].first);
      (*event.Fields)[i].second.assign((*fields)[i].second);
    }
  };
  if (_isInitialized && !_sendingAdBusy) {
    _sendingAdBusy = true;
    // A destructor clears the flag, so it is also cleared when the SDK call throws; otherwise all
    // later ad events would take the allocating path.
    struct Done {
      ~Done() { _sendingAdBusy = false; }
    } done;
    static AdEvent sending;  // the ad event sent at once, its texts and fields kept from call to call
    static FieldMap spare;
    fill(sending, spare);
    sending.Track();
    return;
  }
  // Reached before the start or from within another ad send. The views belong to the caller, so an
  // event that may wait in the queue needs its own strings.
  auto event = std::make_unique<AdEvent>();
  FieldMap none;
  fill(*event, none);
  Track(std::move(event));
}

void VexoGameAnalyticsWrapper::TrackDesignEvent(std::string eventName, std::optional<float> eventValue) {
  if (_isDisabled) return;
  auto event = std::make_unique<DesignEvent>();
  event->EventName = std::move(eventName);
  event->EventValue = eventValue;
  Track(std::move(event));
}

void VexoGameAnalyticsWrapper::TrackErrorEvent(platform::GAErrorSeverity severity, std::optional<std::string> message,
                                               std::optional<FieldMap> fields) {
  if (_isDisabled) return;
  auto event = std::make_unique<ErrorEvent>();
  event->Severity = severity;
  event->Message = std::move(message);
  event->Fields = std::move(fields);
  Track(std::move(event));
}

}  // namespace vexo
