#include "sdk/analytics/providers/vexo_game_analytics_wrapper.hpp"

#include <exception>
#include <utility>

#include "engine/core/game_object.hpp"
#include "engine/core/run_state.hpp"
#include "engine/core/world.hpp"
#include "sdk/foundation/vexo_log.hpp"

namespace vexo {

using platform::GameAnalytics;

const bool VexoGameAnalyticsWrapper::_forgottenWithTheRun = engine::OnResetRunState([] {
  _isInitialized = false;
  _isDisabled = false;
  QueuedEvents.clear();
  _droppedFromQueue = 0;
});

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

void VexoGameAnalyticsWrapper::AdEvent::Track() {
  if (NoAdReason) GameAnalytics::AddAdEvent(ADAction, ADType, ADSdkName, ADPlacement, *NoAdReason, Fields, false);
  else if (Duration) GameAnalytics::AddAdEvent(ADAction, ADType, ADSdkName, ADPlacement, *Duration, Fields, false);
  else GameAnalytics::AddAdEvent(ADAction, ADType, ADSdkName, ADPlacement, Fields, false);
}

void VexoGameAnalyticsWrapper::ErrorEvent::Track() { GameAnalytics::AddErrorEvent(Severity, Message, Fields, false); }

bool VexoGameAnalyticsWrapper::Initialize(bool consent) {
  if (!consent) {
    Disable();
    return _isInitialized;
  }
  if (_isInitialized) return true;
  InstantiateGameAnalytics();
  while (!QueuedEvents.empty()) {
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
  QueuedEvents.clear();
}

void VexoGameAnalyticsWrapper::Track(std::unique_ptr<GameAnalyticsEvent> event) {
  if (_isDisabled) return;
  if (_isInitialized) {
    event->Track();
    return;
  }
  if (QueuedEvents.size() >= MaxQueuedEvents) {
    QueuedEvents.pop_front();
    ++_droppedFromQueue;
  }
  QueuedEvents.push_back(std::move(event));
}

void VexoGameAnalyticsWrapper::TrackProgressEvent(platform::GAProgressionStatus status, std::string progression01,
                                                  std::string progression02, std::string progression03,
                                                  std::optional<int32_t> score, std::optional<FieldMap> fields) {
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

void VexoGameAnalyticsWrapper::TrackAdEvent(platform::GAAdAction action, std::string placement, std::string sdkName,
                                            platform::GAAdType type, std::optional<int64_t> duration,
                                            std::optional<platform::GAAdError> noAdReason,
                                            std::optional<FieldMap> fields) {
  if (_isDisabled) return;
  auto event = std::make_unique<AdEvent>();
  event->ADAction = action;
  event->ADPlacement = std::move(placement);
  event->ADSdkName = std::move(sdkName);
  event->ADType = type;
  event->Duration = duration;
  event->NoAdReason = noAdReason;
  event->Fields = std::move(fields);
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
