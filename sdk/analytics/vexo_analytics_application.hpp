#pragma once
// Application-level analytics: starts the providers and sends the application-start event, keeps the
// total time spent in the app over every run (preference store, "com.vexo.core.analytics.time_in_app",
// whole seconds), sends a Heartbeat event after 60 seconds of game time without any other event, and
// raises plain notifications on application pause and resume.
//
// The game core creates it under the singleton root after the first scene has loaded.
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "sdk/analytics/i_analytics_provider.hpp"
#include "sdk/analytics/vexo_analytics.hpp"
#include "sdk/analytics/vexo_atomic_event.hpp"
#include "sdk/analytics/vexo_game_event.hpp"
#include "sdk/foundation/vexo_singleton.hpp"

namespace vexo {

// Sends a Heartbeat event once 60 seconds of game time (which follows the time scale) have passed
// since the last reset. Owned by VexoAnalyticsApplication.
class VexoAnalyticsHeartbeatManager {
 public:
  static constexpr double MAXHeartbeatDelay = 60.0;  // seconds of game time

  VexoAnalyticsHeartbeatManager();  // the wait starts now

  // A game clock earlier than the last reset (the clock went back) becomes the reset time. After 60
  // seconds, LogEvent is called with a Heartbeat event without a map, then the wait restarts; a
  // failure of LogEvent propagates and the wait does not restart.
  void CheckForHeartbeat();
  void ResetHeartbeat();  // the wait restarts now

  double LastHeartbeatTime() const { return _lastHeartbeatTime; }

 private:
  double _lastHeartbeatTime = 0;  // engine game clock, seconds (double: exact over long runs)
};

class VexoAnalyticsApplication : public VexoSingleton<VexoAnalyticsApplication> {
 public:
  using EventType = VexoAnalyticsApplicationEventType;
  using ProviderList = std::vector<std::shared_ptr<IAnalyticsProvider>>;

  static constexpr std::string_view TimeInAppKey = "com.vexo.core.analytics.time_in_app";

  // Called once by the loader (when analytics is enabled) with consent true: keeps the list, calls
  // each provider's Initialize(consent, this singleton) in list order (a failing provider is logged and
  // skipped), subscribes this singleton's OnLogEvent after the providers, then sends the
  // application-start event.
  static void Initialize(bool consent, ProviderList analyticsProviders);
  // Sends the application-start event (category Application, kind Started, an empty map). A failure
  // is written to the log's exception channel and never reaches the caller.
  static void GameAppStartEvent();

  // The total time in app in whole seconds, rounded to nearest, halves to even.
  int32_t GetTotalTimeInApp() const;
  void SaveAppTime();  // writes GetTotalTimeInApp() as an integer under TimeInAppKey
  void LoadAppTime();  // the total restarts from the stored value (0 when absent)

  // Subscribed to VexoAnalytics::OnLogEvent: any event restarts the heartbeat's wait.
  void OnLogEvent(VexoGameEvent gameEvent);
  void OnApplicationPaused();   // saves the time, then raises OnApplicationPauseEvent
  void OnApplicationResumed();  // restarts the heartbeat's wait, then raises OnApplicationResumeEvent

  static inline VexoAtomicEvent<> OnApplicationPauseEvent;
  static inline VexoAtomicEvent<> OnApplicationResumeEvent;

  // The "timeInApp" stamp: the singleton's total; after quit (when the lookup gives nothing) the total
  // saved at quit, read from the preference store.
  static int32_t TotalTimeInAppForStamp();
  // The stored total: an integer (as written), or a float when an older build stored one; 0 when absent.
  static double LoadStoredTimeInApp();

  // Inspection.
  double TimeInApp() const { return _timeInApp; }
  VexoAnalyticsHeartbeatManager* Heartbeat() const { return _heartbeat.get(); }
  static const ProviderList& AnalyticsProviders() { return _analyticsProviders; }

 protected:
  void OnCreate() override;
  void OnActivated() override;
  void OnAppQuit() override;
  void OnDeactivated() override;
  void OnAppPause(bool paused) override;
  void OnLateFrameUpdate() override;

 private:
  static inline ProviderList _analyticsProviders;
  static const bool _forgottenWithTheRun;  // the providers and notifications go with engine::ResetRunState
  std::unique_ptr<VexoAnalyticsHeartbeatManager> _heartbeat;
  // Total seconds in the app over every run. Double, so that frame times still add after years of
  // play (a float stops growing by 0.02 s steps after about six days).
  double _timeInApp = 0;
};

}  // namespace vexo
