#pragma once
// The analytics provider of the GameAnalytics service: level events become progression events, ad
// events ad events, error events error events, debug events and heartbeats design events; every other
// category is not forwarded. Events reach the service through VexoGameAnalyticsWrapper, which holds
// them until the service has started.
//
// Its factory is registered in the loader's AnalyticsInitializeFuncList by SubsystemRegistration; the
// new provider subscribes its static handler to VexoAnalytics::OnLogEvent at once, and stays
// subscribed for the run (also when Initialize returns early). The service starts only in Initialize.
#include <optional>
#include <string>

#include "platform/gameanalytics/game_analytics.hpp"
#include "sdk/analytics/i_analytics_provider.hpp"
#include "sdk/analytics/vexo_game_event.hpp"

namespace vexo {

class GameAnalyticsProvider : public IAnalyticsProvider {
 public:
  static constexpr const char* TAG = "GameAnalyticsProvider";

  // Registration stage: appends the factory of this provider to the loader's provider list.
  static void SubsystemRegistration();

  GameAnalyticsProvider();  // calls RegisterEvents

  void RegisterEvents();
  void UnregisterEvents();

  // Returns at once without consent, inside the editor with `gameAnalyticsInEditorEnabled` off, or with
  // `gameAnalyticsEnabled` off (settings asset "VexoGameSettings"). Otherwise creates the settings'
  // template `gameAnalyticsPrefab` in the active scene (a name that is set but not found is warned
  // about, and the service's own object is made instead), then starts the wrapper; unsubscribes when
  // the wrapper refuses. `root` is not used. Throws std::runtime_error when the settings asset is not
  // loaded; a failure of the service's start escapes.
  void Initialize(bool consent, engine::Component* root) override;

  // The OnLogEvent subscriber: by category, Ad -> FireAdEvent, Level -> FireProgressionEvent,
  // IAP -> FireBusinessEvent, Debug and Heartbeat -> FireDesignEvent, Error -> FireErrorEvent.
  static void OnLogEvent(VexoGameEvent gameEvent);

  // Each mapping drops its event on any failure of its own (a value of the wrong kind, a level kind
  // out of range, a failure of the service call), silently; the other subscribers are unaffected.
  static void FireProgressionEvent(VexoGameEvent gameEvent);
  static void FireAdEvent(VexoGameEvent gameEvent);
  static void FireBusinessEvent(VexoGameEvent gameEvent);  // sends nothing
  static void FireErrorEvent(VexoGameEvent gameEvent);
  static void FireDesignEvent(VexoGameEvent gameEvent);

  // The custom fields of an event: every parameter that is not null, in map order, as text (text
  // unchanged, integers in decimal, floats in their shortest form, enumeration values by member name,
  // objects by their own text form).
  static platform::GAFields CustomFields(const VexoGameEvent& gameEvent);
  // The text form of one parameter value (see CustomFields); null gives nullopt.
  static std::optional<std::string> ParamText(const ParamValue& value);
};

}  // namespace vexo
