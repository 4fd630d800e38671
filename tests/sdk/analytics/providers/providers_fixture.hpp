#pragma once
// Test support for the analytics providers: the analytics fixture (preferences, save file, UTC clock)
// plus a loaded settings asset with analytics and both services switched on, and both services'
// local backends configured with test credentials.
#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <string>

#include "engine/app/application.hpp"
#include "engine/assets/resources.hpp"
#include "platform/facebook/facebook_sdk.hpp"
#include "platform/gameanalytics/game_analytics.hpp"
#include "sdk/analytics/vexo_analytics.hpp"
#include "sdk/boot/vexo_game_settings.hpp"
#include "sdk/boot/vexo_loader.hpp"
#include "sdk/boot/vexo_game_settings_so.hpp"
#include "tests/sdk/analytics/analytics_recorder.hpp"

namespace vexo::testing {

class ProvidersFixture : public AnalyticsFixture {
 protected:
  ProvidersFixture() {
    // The loader's lists are forgotten with the run only where the loader's own code is linked; this
    // binary links its header alone, so the factories a test registers start from an empty list here.
    VexoLoader::AnalyticsInitializeFuncList = std::vector<VexoLoader::ProviderFactory>{};
    engine::Resources::Reset();
    engine::Resources::SetRoot(DataFolder());  // an empty store: a test puts in it what it needs
    settings = std::make_shared<VexoGameSettingsSo>();
    settings->vexoAnalyticsEnabled = true;
    settings->gameAnalyticsEnabled = true;
    settings->facebookEnabled = true;
    engine::Resources::Register(VexoGameSettingsSo::ResourceName, settings);  // what the singleton loads
    VexoSingleton<VexoGameSettings>::InstantiateSingleton(true);
    VexoGameSettings::Instance()->vexoGameSettingsSo = settings;

    platform::GameAnalyticsSettings ga;
    ga.gameKey = "test-game-key";
    ga.secretKey = "test-secret-key";
    platform::GameAnalyticsBackend::Get().Configure(ga);
    platform::FacebookSettings fb;
    fb.appId = "test-app-id";
    fb.clientToken = "test-client-token";
    fb.startDelayFrames = 1;
    platform::FacebookBackend::Get().Configure(fb);
  }
  ~ProvidersFixture() override { engine::Resources::Reset(); }

  static void SetEditor(bool editor) {
    engine::ApplicationSettings app = engine::Application::Settings();
    app.platform = editor ? engine::RuntimePlatform::LinuxEditor : engine::RuntimePlatform::Android;
    engine::Application::Configure(app);
  }

  // A record of that category with its own map.
  static VexoGameEvent Event(VexoAnalyticsEventType category, std::initializer_list<VexoEventParams::Entry> params = {}) {
    VexoGameEvent e;
    e.VexoAnalyticsEventType = category;
    e.EventParams = std::make_shared<VexoEventParams>(params);
    return e;
  }
  static VexoGameEvent Level(VexoAnalyticsGameEventType kind, std::initializer_list<VexoEventParams::Entry> params = {}) {
    VexoGameEvent e = Event(VexoAnalyticsEventType::Level, params);
    e.EventType = kind;
    return e;
  }

  std::shared_ptr<VexoGameSettingsSo> settings;
};

}  // namespace vexo::testing
