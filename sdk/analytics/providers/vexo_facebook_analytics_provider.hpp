#pragma once
// The analytics provider of the Facebook service: starts the Facebook SDK, activates the app when the
// SDK has started and when an application-start or resume event arrives, and reports each level event
// as the app event "fb_mobile_level_achieved". Every other category is ignored. It keeps no queue:
// level events that arrive before the SDK has finished starting are dropped.
//
// Its factory is registered in the loader's AnalyticsInitializeFuncList by SubsystemRegistration; the
// new provider subscribes its static handler to VexoAnalytics::OnLogEvent at once and stays subscribed.
#include <string>

#include "sdk/analytics/i_analytics_provider.hpp"
#include "sdk/analytics/vexo_game_event.hpp"

namespace vexo {

class VexoFacebookAnalyticsProvider : public IAnalyticsProvider {
 public:
  static constexpr const char* TAG = "VexoFacebookAnalyticsProvider";
  static constexpr const char* LevelAchievedEvent = "fb_mobile_level_achieved";
  static constexpr const char* Locale = "en_US";

  // Registration stage: appends the factory of this provider to the loader's provider list.
  static void SubsystemRegistration();

  VexoFacebookAnalyticsProvider();  // calls RegisterEvents

  void RegisterEvents();
  void UnregisterEvents();  // nothing in the system calls it

  // Returns at once without consent, inside the editor with `facebookInEditorEnabled` off, or with
  // `facebookEnabled` off (settings asset "VexoGameSettings"). Otherwise starts the Facebook SDK with
  // the values of the SDK's own settings, no authorisation response, the locale "en_US", a visibility
  // callback that does nothing and a start-complete callback that marks the SDK started and activates
  // the app. `root` is not used. Throws std::runtime_error when the settings asset is not loaded; a
  // failure of the SDK's start (its settings missing or incomplete) escapes.
  void Initialize(bool consent, engine::Component* root) override;

  // The OnLogEvent subscriber: Level -> FireProgressionEvent; Application Started or Resumed -> the app
  // is activated when the SDK reports that it has started; anything else: nothing. Never throws.
  static void OnLogEvent(VexoGameEvent gameEvent);

  // "fb_mobile_level_achieved" with no value to sum and, by level kind:
  //   Start:    "fb_level", "fb_description" = "Level Started"
  //   Complete: "fb_level", "fb_success" = 1, "fb_num_items" = 0, "fb_description" = "Level Complete"
  //   Fail:     "fb_level", "fb_success" = 0, "fb_num_items" = 0, "fb_description" = "Level Failed"
  //   Restart:  "fb_level", "fb_description" = "Level Restart"
  //   Undefined: nothing is sent.
  // "fb_level" is "missionID" as text (empty when absent or null). Dropped while the SDK has not
  // finished starting, and on any failure of its own (a "missionID" that is not text, a level kind out
  // of range, a failure of the SDK call), silently.
  static void FireProgressionEvent(VexoGameEvent gameEvent);

  // True once the SDK's start has completed.
  static bool IsInited() { return _inited; }

 private:
  static void OnInitComplete();
  static inline bool _inited = false;
  static const bool _forgottenWithTheRun;  // the flag goes with engine::ResetRunState
};

}  // namespace vexo
