/*
 * Starts the Facebook SDK and reports app activations and level events to it. The handler is
 * subscribed on construction, before Initialize, and the SDK's start finishes in OnInitComplete,
 * so events can arrive at any point of the start. Level events wait on the static `_inited` flag,
 * which OnInitComplete sets, while activation asks the SDK itself whether it has started.
 */
#include "sdk/analytics/providers/vexo_facebook_analytics_provider.hpp"

#include <fmt/format.h>

#include <memory>
#include <stdexcept>

#include "engine/app/application.hpp"
#include "engine/core/run_state.hpp"
#include "platform/facebook/facebook_sdk.hpp"
#include "sdk/analytics/providers/providers_internal.hpp"
#include "sdk/analytics/vexo_analytics.hpp"
#include "sdk/boot/vexo_loader.hpp"

namespace vexo {

// The constant exists so that its initializer registers the reset. `_inited` is static and
// outlives any provider object; without the reset a new run would begin with the flag still set
// and pass level events on before its own start had completed.
const bool VexoFacebookAnalyticsProvider::_forgottenWithTheRun = engine::OnResetRunState([] { _inited = false; });

using platform::FacebookSdk;

void VexoFacebookAnalyticsProvider::SubsystemRegistration() {
  VexoLoader::Append<VexoLoader::ProviderFactory>(VexoLoader::AnalyticsInitializeFuncList,
                                                  [] { return std::make_shared<VexoFacebookAnalyticsProvider>(); });
}

VexoFacebookAnalyticsProvider::VexoFacebookAnalyticsProvider() { RegisterEvents(); }

void VexoFacebookAnalyticsProvider::RegisterEvents() {
  VexoAnalytics::OnLogEvent.Subscribe(&VexoFacebookAnalyticsProvider::OnLogEvent);
}

void VexoFacebookAnalyticsProvider::UnregisterEvents() {
  VexoAnalytics::OnLogEvent.Unsubscribe(&VexoFacebookAnalyticsProvider::OnLogEvent);
}

void VexoFacebookAnalyticsProvider::Initialize(bool consent, engine::Component* /*root*/) {
  if (!consent) return;
  const auto settings = providers_internal::LoadedGameSettings(TAG);
  if (engine::Application::IsEditor() && !settings->facebookInEditorEnabled) return;
  if (!settings->facebookEnabled) return;

  const platform::FacebookSettings& sdk = FacebookSdk::Settings();
  // The completion callback is a static function and captures no provider, so it doesn't depend on
  // this object still being alive when the start completes.
  FacebookSdk::Init(sdk.appId, sdk.clientToken, sdk.cookie, sdk.logging, sdk.status, sdk.xfbml, sdk.frictionlessRequests,
                    std::nullopt, Locale, [](bool /*isGameShown*/) {}, &VexoFacebookAnalyticsProvider::OnInitComplete);
}

void VexoFacebookAnalyticsProvider::OnInitComplete() {
  // The flag is set first, so level events get through even if the activation below throws.
  _inited = true;
  FacebookSdk::ActivateApp();
}

void VexoFacebookAnalyticsProvider::OnLogEvent(VexoGameEvent gameEvent) {
  switch (gameEvent.VexoAnalyticsEventType) {
    case VexoAnalyticsEventType::Level: FireProgressionEvent(std::move(gameEvent)); break;
    case VexoAnalyticsEventType::Application: {
      const auto kind = gameEvent.VexoAnalyticsApplicationEventType;
      // Ended and Paused need no call, so they leave here.
      if (kind != VexoAnalyticsApplicationEventType::Started && kind != VexoAnalyticsApplicationEventType::Resumed) break;
      // A refused activation must not keep the event from the subscribers after this one.
      try {
        // An application start that arrives before the SDK is ready is skipped without loss,
        // because OnInitComplete activates the app itself.
        if (FacebookSdk::IsInitialized()) FacebookSdk::ActivateApp();
      } catch (...) {
      }
      break;
    }
    default: break;
  }
}

void VexoFacebookAnalyticsProvider::FireProgressionEvent(VexoGameEvent gameEvent) {
  try {
    auto level = gameEvent.TryGetParam<std::optional<std::string>>(EventParam::MissionID);
    if (!_inited) return;
    const std::string levelText = level.value_or("");
    platform::FacebookParameters parameters;
    switch (gameEvent.EventType) {
      case VexoAnalyticsGameEventType::Start:
        parameters = {{"fb_level", levelText}, {"fb_description", std::string("Level Started")}};
        break;
      case VexoAnalyticsGameEventType::Complete:
        // The integers and strings are spelled out as types so that each value is stored as
        // exactly that kind, not as whatever a bare literal would convert to.
        parameters = {{"fb_level", levelText},
                      {"fb_success", int32_t{1}},
                      {"fb_num_items", int32_t{0}},
                      {"fb_description", std::string("Level Complete")}};
        break;
      case VexoAnalyticsGameEventType::Fail:
        parameters = {{"fb_level", levelText},
                      {"fb_success", int32_t{0}},
                      {"fb_num_items", int32_t{0}},
                      {"fb_description", std::string("Level Failed")}};
        break;
      case VexoAnalyticsGameEventType::Restart:
        parameters = {{"fb_level", levelText}, {"fb_description", std::string("Level Restart")}};
        break;
      // Returns before the shared LogAppEvent call below, which would otherwise send the event
      // with an empty parameter set.
      case VexoAnalyticsGameEventType::Undefined: return;
      default:
        // Thrown only to reach the catch below, so a number outside the enumeration drops the
        // event.
        throw std::out_of_range(fmt::format("level kind {} has no Facebook description",
                                            static_cast<int32_t>(gameEvent.EventType)));
    }
    FacebookSdk::LogAppEvent(LevelAchievedEvent, std::nullopt, parameters);
  } catch (...) {
    // The event is dropped without a word; the other subscribers are unaffected.
  }
}

}  // namespace vexo
