#pragma once
// Stands between the GameAnalytics provider and the service's SDK: starts the service and holds every
// event in a first-in-first-out queue until it has started, then sends them in order; from then on
// events are sent at once.
//
// The queue is bounded (MaxQueuedEvents): when the service is never started (analytics or the service
// switched off) a heartbeat alone adds one event a minute for the whole run. At the bound the oldest
// event is dropped, so that a late start sends the latest events.
//
// Main thread only; the flags and the queue are not synchronised.
#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/gameanalytics/game_analytics.hpp"

namespace vexo {

class VexoGameAnalyticsWrapper {
 public:
  using FieldMap = platform::GAFields;

  static constexpr size_t MaxQueuedEvents = 1000;

  // One pending service call.
  class GameAnalyticsEvent {
   public:
    virtual ~GameAnalyticsEvent() = default;
    virtual void Track() = 0;  // makes the service call
    std::optional<FieldMap> Fields;  // the custom fields; may be absent
  };

  class ProgressEvent : public GameAnalyticsEvent {
   public:
    std::string Progression01, Progression02, Progression03;
    platform::GAProgressionStatus ProgressionStatus = platform::GAProgressionStatus::Undefined;
    std::optional<int32_t> Score;
    // The call with score when Score has a value, else the one without; merge-fields off.
    void Track() override;
  };

  class DesignEvent : public GameAnalyticsEvent {
   public:
    std::string EventName;
    std::optional<float> EventValue;
    // The call with value when EventValue has a value, else the id alone; no custom fields.
    void Track() override;
  };

  class AdEvent : public GameAnalyticsEvent {
   public:
    platform::GAAdAction ADAction = platform::GAAdAction::Undefined;
    std::string ADPlacement;
    std::string ADSdkName;
    platform::GAAdType ADType = platform::GAAdType::Undefined;
    std::optional<int64_t> Duration;
    std::optional<platform::GAAdError> NoAdReason;
    // With reason when NoAdReason has a value; else with duration when Duration has one; else plain.
    void Track() override;
  };

  class ErrorEvent : public GameAnalyticsEvent {
   public:
    std::optional<std::string> Message;  // null allowed
    platform::GAErrorSeverity Severity = platform::GAErrorSeverity::Undefined;
    void Track() override;
  };

  // Consent false: Disable, then return whether the service had started. Otherwise: find or create the
  // service's object and start the service (a failure escapes, the queue is kept), send the queue
  // oldest first, mark the service started and return true. A queued event whose call fails is dropped
  // and written to the log's exception channel; the rest are still sent. A call once started only
  // returns true.
  static bool Initialize(bool consent);
  // The service's component in the loaded scenes, its object renamed "GameAnalytics"; when there is
  // none, a new active object "GameAnalytics" with the component. Then the service's start.
  static void InstantiateGameAnalytics();
  // Drops every queued event and every later one.
  static void Disable();

  static void TrackProgressEvent(platform::GAProgressionStatus status, std::string progression01,
                                 std::string progression02, std::string progression03, std::optional<int32_t> score,
                                 std::optional<FieldMap> fields);
  // The texts and fields are borrowed: while the service runs, the event is sent from one record kept
  // for it, its texts and fields written into the room the last ad event left; queued, it is a copy.
  static void TrackAdEvent(platform::GAAdAction action, std::string_view placement, std::string_view sdkName,
                           platform::GAAdType type, std::optional<int64_t> duration,
                           std::optional<platform::GAAdError> noAdReason, const std::optional<FieldMap>& fields);
  static void TrackDesignEvent(std::string eventName, std::optional<float> eventValue);
  static void TrackErrorEvent(platform::GAErrorSeverity severity, std::optional<std::string> message,
                              std::optional<FieldMap> fields);

  // Inspection.
  static bool IsInitialized() { return _isInitialized; }
  static bool IsDisabled() { return _isDisabled; }
  static size_t QueuedCount() { return QueuedEvents.size(); }
  static size_t DroppedFromQueue() { return _droppedFromQueue; }

 private:
  // Drops the event when disabled; sends it when started; otherwise queues it.
  static void Track(std::unique_ptr<GameAnalyticsEvent> event);

  static inline bool _isInitialized = false;
  static inline bool _isDisabled = false;
  static inline std::deque<std::unique_ptr<GameAnalyticsEvent>> QueuedEvents;
  static inline size_t _droppedFromQueue = 0;
  static inline bool _sendingAdBusy = false;  // an ad event sent from inside its call gets a record of its own
  static const bool _forgottenWithTheRun;  // flags and queue go with engine::ResetRunState
};

}  // namespace vexo
