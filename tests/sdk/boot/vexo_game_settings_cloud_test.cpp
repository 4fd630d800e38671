/*
 * Tests the remotely configured side of the game settings: typed getters, links, the new-version
 * check, periodic fetching, and the version label and link buttons built on them. A test registers
 * a local settings asset, boots the settings singleton, creates the cloud singleton and then
 * publishes values through the fake remote config backend. Lookups prefer a published value and
 * fall back to the asset or to the caller's default. The label and button fixtures derive from the
 * first one and reuse its helpers. Platform, version and asset fields are changed between calls,
 * so results must be worked out at call time.
 */
#include "sdk/boot/vexo_game_settings_cloud.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/app/application.hpp"
#include "engine/assets/resources.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/ui_elements.hpp"
#include "platform/services/authentication_backend.hpp"
#include "platform/services/online_services.hpp"
#include "platform/services/remote_config_backend.hpp"
#include "sdk/boot/vexo_game_core.hpp"
#include "sdk/boot/vexo_http_open_button.hpp"
#include "sdk/boot/vexo_loader.hpp"
#include "sdk/boot/vexo_update_game_button.hpp"
#include "sdk/boot/vexo_version_show.hpp"
#include "sdk/foundation/vexo_root_for_singletons.hpp"
#include "tests/support/engine_fixture.hpp"

namespace vexo {
namespace {

using engine::RuntimePlatform;
using nlohmann::json;
using UrlType = VexoGameSettingsSo::UrlType;

class VexoGameSettingsCloudTest : public engine::testing::EngineFixture {
 protected:
  // GoogleTest runs the constructor before SetUp, so the asset links and the application's
  // platform and version are already set when the engine fixture comes up.
  VexoGameSettingsCloudTest() {
    asset->urlSite = "https://site.example";
    asset->urlDiscord = "https://discord.example/default";
    asset->urlUpdateAndroid = "market://details?id=com.vexo.farm";
    asset->urlUpdateIos = "itms-apps://apps.apple.com/app/id1";
    UseApp(RuntimePlatform::Android, "1.0.0");
    // A static flag that one of the label tests switches on, so it is cleared for each test.
    VexoGameCore::isDebugBuild = false;
  }
  void TearDown() override {
    EngineFixture::TearDown();
    // Registered assets and the list of opened links are static and would otherwise leak into the
    // next test.
    engine::Resources::Reset();
    engine::Application::ClearOpenedURLs();
  }

  static void UseApp(RuntimePlatform platform, std::string version) {
    // Starts from the current settings, so changing platform and version keeps the rest, such as
    // the data path.
    auto s = engine::Application::Settings();
    s.platform = platform;
    s.version = std::move(version);
    engine::Application::Configure(s);
  }
  // The settings singleton with `asset`, loaded (its first frame has run).
  void BootSettings() {
    engine::Resources::Register(VexoGameSettingsSo::ResourceName, asset);
    VexoSingleton<VexoGameSettings>::InstantiateSingleton(true);
    Step();
  }
  VexoGameSettingsCloud& Cloud() {
    VexoSingleton<VexoGameSettingsCloud>::InstantiateSingleton(true);
    return *VexoGameSettingsCloud::StoredInstance();
  }
  // The core started and a player signed in.
  void Connect() {
    // Sign-in comes after initialization has finished. Both take frames to complete, hence the
    // stepping loops.
    auto start = platform::OnlineServices::Get().InitializeAsync();
    while (!start->IsDone()) Step();
    auto signIn = platform::AuthenticationBackend::Get().SignInAnonymouslyAsync();
    while (!signIn->IsDone()) Step();
  }
  // The operator publishes `values` and a fetch brings them.
  void Publish(json values) {
    Connect();
    platform::RemoteConfigSettings s;
    // With no delay the fetch completes inside the call, so its result can be read without
    // stepping a frame.
    s.delayFrames = 0;
    s.values = std::move(values);
    platform::RemoteConfigBackend::Get().Configure(s);
    // A failed ASSERT leaves only this helper; the calling test would run on with the old values.
    ASSERT_FALSE(platform::RemoteConfigBackend::Get().FetchConfigsAsync(json::object(), json::object())->Failed());
  }

  // Tests change fields of this object after booting and expect the cloud settings to see them, so
  // the registered asset must stay this very object and not a copy.
  std::shared_ptr<VexoGameSettingsSo> asset = std::make_shared<VexoGameSettingsSo>();
};

TEST_F(VexoGameSettingsCloudTest, RegistrationCreatesTheSingletonUnderTheRootInTheFirstPriorityList) {
  // Counted as a difference, since the list may already hold entries of other systems.
  size_t before = VexoLoader::SystemsInitializeFuncListFirstPriority->size();
  VexoGameSettingsCloud::SubsystemRegistration();
  ASSERT_EQ(VexoLoader::SystemsInitializeFuncListFirstPriority->size(), before + 1);
  EXPECT_FALSE(VexoGameSettingsCloud::HasInstance());
  BootSettings();
  // Registration only queues a factory. Running the last entry stands for the loader working
  // through its list, and only then does the singleton exist.
  VexoLoader::SystemsInitializeFuncListFirstPriority->back()();
  ASSERT_TRUE(VexoGameSettingsCloud::HasInstance());
  auto& cloud = *VexoGameSettingsCloud::StoredInstance();
  EXPECT_EQ(cloud.GetTransform().Parent(), &VexoRootForSingletons::Instance()->GetTransform());
  EXPECT_EQ(cloud.GetGameObject().Name(), "[Vexo] vexo::VexoGameSettingsCloud");
}

TEST_F(VexoGameSettingsCloudTest, GettersReadTheFetchedConfigurationWithDefaults) {
  BootSettings();
  auto& cloud = Cloud();
  EXPECT_EQ(cloud.AbGroup(), "U");
  EXPECT_EQ(cloud.GetInt("lives", 3), 3);
  EXPECT_TRUE(cloud.GetKeys().empty());
  // The value 1LL << 40 does not fit in 32 bits, so GetLong fails the check below if it narrows on
  // the way. The six entries here are also the six keys counted at the end.
  Publish({{"vexo.ABGroup", "B"}, {"lives", 5}, {"ratio", 0.5}, {"on", true}, {"big", 1LL << 40}, {"cfg", {{"a", 1}}}});
  EXPECT_EQ(cloud.AbGroup(), "B");
  EXPECT_EQ(cloud.GetInt("lives", 3), 5);
  EXPECT_FLOAT_EQ(cloud.GetFloat("ratio", 0), 0.5f);
  EXPECT_TRUE(cloud.GetBool("on", false));
  EXPECT_EQ(cloud.GetLong("big", 0), 1LL << 40);
  EXPECT_EQ(cloud.GetJson("cfg", "{}"), R"({"a":1})");
  EXPECT_EQ(cloud.GetString("missing", "d"), "d");
  EXPECT_TRUE(cloud.HasKey("lives"));
  EXPECT_EQ(cloud.GetKeys().size(), 6u);
}

TEST_F(VexoGameSettingsCloudTest, GetUrlTakesTheRemoteLinkOrTheAssetsAndTheSiteForUnknownTypes) {
  // A key named in the asset replaces the stock one for that link, so the published value has to
  // sit under farm.discord.
  asset->urlRemoteKeyDiscord = "farm.discord";
  BootSettings();
  auto& cloud = Cloud();
  EXPECT_EQ(cloud.GetUrl(UrlType::Discord), "https://discord.example/default");
  Publish({{"farm.discord", "https://discord.example/remote"}, {"vexo.url.site", "https://site.example/remote"}});
  EXPECT_EQ(cloud.GetUrl(UrlType::Discord), "https://discord.example/remote");
  // Nothing is published for Merch and the fixture does not set it, so this is the asset's own
  // default link.
  EXPECT_EQ(cloud.GetUrl(UrlType::Merch), VexoGameSettingsSo::DefaultSiteUrl);
  // Link types run from 0 to 7, so 8 is the first value past the end. Values outside the range
  // fall back to the site link, including its published override.
  for (int outside : {8, 42, -1})
    EXPECT_EQ(cloud.GetUrl(static_cast<UrlType>(outside)), "https://site.example/remote") << outside;
}

TEST_F(VexoGameSettingsCloudTest, NewVersionCheckPerPlatformPrefixAndStore) {
  struct Case {
    RuntimePlatform platform;
    std::string running;
    bool altStore;
    std::string prefix;
    bool expected;
  };
  BootSettings();
  auto& cloud = Cloud();
  // Version 1.10.0 is newer than 1.9.5 only when the parts are compared as numbers; as text it
  // would sort first. The iOS value differs from the Android one so that the results show which
  // key was read.
  Publish({{"vexo.version.android", "1.10.0"},
           {"vexo.version.ios", "1.9.5"},
           {"farm.vexo.version.android", "2.0.0"},
           {"odd.vexo.version.android", "1.x.y"},
           {"neg.vexo.version.android", "-3.0.0"}});
  // The editor rows run 1.9.5 and expect an update, which only the Android key (1.10.0) gives, as
  // the iOS key holds 1.9.5 too. A suffix such as f1 is ignored, so 1.9.5f1 equals 1.9.5. In the
  // "neg" row, dropping the minus sign would make 3.0.0 newer than 0.0.0 and wrongly report an
  // update.
  const Case cases[] = {
      {RuntimePlatform::Android, "1.9.5", false, "", true},
      {RuntimePlatform::Android, "1.10.0", false, "", false},
      {RuntimePlatform::Android, "1.10.0f1", false, "", false},
      {RuntimePlatform::Android, "1.9.5", true, "", false},  // alternative store: never
      {RuntimePlatform::IPhonePlayer, "1.9.5f1", false, "", false},
      {RuntimePlatform::IPhonePlayer, "1.9.4", false, "", true},
      {RuntimePlatform::IPhonePlayer, "1.9.4", true, "", true},  // the store flag is Android's
      {RuntimePlatform::LinuxEditor, "1.9.5", false, "", true},
      {RuntimePlatform::OSXEditor, "1.9.5", false, "", true},
      {RuntimePlatform::WindowsEditor, "1.9.5", false, "", true},
      {RuntimePlatform::LinuxPlayer, "0.0.1", false, "", false},
      {RuntimePlatform::Android, "1.10.0", false, "farm", true},  // reads farm.vexo.version.android
      {RuntimePlatform::Android, "1.0.0", false, "absent", false},  // missing key: the running version
      {RuntimePlatform::Android, "1.0.0", false, "odd", false},     // 1.x.y reads as 1.0.0
      {RuntimePlatform::Android, "0.0.0", false, "neg", false},
      {RuntimePlatform::Android, "not a version", false, "odd", true},  // 1.0.0 > 0.0.0
  };
  for (const Case& c : cases) {
    UseApp(c.platform, c.running);
    asset->isAltStoreAndroid = c.altStore;
    asset->gameprefix = c.prefix;
    EXPECT_EQ(cloud.HasNewAppVersion(), c.expected)
        << engine::RuntimePlatformName(c.platform) << " running " << c.running << " prefix '" << c.prefix << "'";
  }
  asset->gameprefix = "farm";
  UseApp(RuntimePlatform::Android, "1.0.0");
  EXPECT_EQ(cloud.VersionKey(), "farm.vexo.version.android");
  EXPECT_EQ(cloud.IsAltStoreAndroid(), asset->isAltStoreAndroid);
}

TEST_F(VexoGameSettingsCloudTest, WithoutItsSettingsAssetTheChecksFailClearlyUntilTheAssetIsLoaded) {
  engine::Resources::Register(VexoGameSettingsSo::ResourceName, asset);
  VexoSingleton<VexoGameSettings>::InstantiateSingleton(true);  // its first frame has not run yet
  auto& cloud = Cloud();
  // The check throws instead of answering "no update", so a caller has to wait for the first frame
  // of the settings singleton before using it.
  EXPECT_THROW(cloud.HasNewAppVersion(), std::logic_error);
  EXPECT_THROW(cloud.GetUrl(UrlType::Site), std::logic_error);
  EXPECT_EQ(cloud.AbGroup(), "U");  // plain getters do not need it
  Step();
  EXPECT_EQ(cloud.GetUrl(UrlType::Site), "https://site.example");
}

TEST_F(VexoGameSettingsCloudTest, OwnFetchRunsOnceAtATimeRaisesConfigUpdatedAndFetchesAgainAfter300Seconds) {
  BootSettings();
  auto& cloud = Cloud();
  // The failure must also clear the pending flag, or the later fetches in this test would be
  // ignored as already running.
  cloud.FetchConfigs();  // the core is not started: logged, nothing left pending
  Step();
  EXPECT_TRUE(LogCapture().Contains(engine::LogType::Exception, "must be initialized"));
  EXPECT_FALSE(cloud.FetchConfigsStarted());

  Connect();
  auto& service = platform::RemoteConfigBackend::Get();
  platform::RemoteConfigSettings s;
  s.delayFrames = 5;
  s.values = {{"vexo.ABGroup", "A"}};
  service.Configure(s);
  int updates = 0;
  auto handler = VexoDelegate<>::From([&] { ++updates; });
  VexoGameSettingsCloud::ConfigUpdated += handler;
  cloud.ListenToFetchCompleted();
  // Listening twice must not double the event: the single fetch below has to raise it once.
  cloud.ListenToFetchCompleted();

  // A baseline, so the checks below count only the requests made from here on.
  size_t requests = service.Requests().size();
  cloud.FetchConfigs();
  cloud.FetchConfigs();  // pending: no second request
  EXPECT_TRUE(cloud.FetchConfigsStarted());
  EXPECT_EQ(service.Requests().size(), requests + 1);
  // Matches the five-frame delay configured above, so the fetch completes within these steps.
  Step(5);
  EXPECT_EQ(updates, 1);
  EXPECT_FALSE(cloud.FetchConfigsStarted());
  EXPECT_EQ(cloud.AbGroup(), "A");

  // Another fetch completing (the ad pacer's) raises it too, without a second refetch chain.
  service.FetchConfigsAsync(json::object(), json::object());
  Step(5);
  EXPECT_EQ(updates, 2);
  // One second short of the interval: the count still holds only the own fetch and the foreign
  // one.
  StepSeconds(VexoGameSettingsCloud::kRefetchSeconds - 1);
  EXPECT_EQ(service.Requests().size(), requests + 2);
  // Now 300.2 s have passed since the foreign fetch completed, and more since the own one. Only
  // one new request appears, so the foreign completion did not start a chain of its own.
  StepSeconds(1.2);
  EXPECT_EQ(service.Requests().size(), requests + 3);
  Step(5);
  EXPECT_EQ(updates, 3);
  VexoGameSettingsCloud::ConfigUpdated -= handler;
  // The one exception is from the fetch made before the core was started.
  EXPECT_EQ(LogCapture().Count(engine::LogType::Exception), 1u) << LoggedProblems();
}

class VexoVersionShowTest : public VexoGameSettingsCloudTest {
 protected:
  engine::Text& MakeLabel() {
    auto& go = engine::GameObject::Create("Version");
    auto& text = go.AddComponent<engine::Text>();
    go.AddComponent<VexoVersionShow>();
    return text;
  }
};

TEST_F(VexoVersionShowTest, WritesOnceTheSettingsAreUpAndAgainOnEachConfigUpdate) {
  engine::Text& text = MakeLabel();
  Step(12);
  EXPECT_EQ(text.GetText(), "");  // no settings singleton yet
  BootSettings();
  Step(10);
  // The text is "v", the version, "-", the group, a space, the update notice, a space and the
  // debug mark. With the last two empty, two trailing spaces remain; with both set it reads
  // "v1.0.0-B update available debug".
  EXPECT_EQ(text.GetText(), "v1.0.0-U  ");
  // The lookup created the cloud singleton in the active scene, not under the root.
  ASSERT_TRUE(VexoGameSettingsCloud::HasInstance());
  EXPECT_EQ(VexoGameSettingsCloud::StoredInstance()->GetTransform().Parent(), nullptr);

  Publish({{"vexo.version.android", "1.0.1"}, {"vexo.ABGroup", "B"}});
  VexoGameCore::isDebugBuild = true;
  Step();
  EXPECT_EQ(text.GetText(), "v1.0.0-U  ");  // nothing rewrites it without the event
  VexoGameSettingsCloud::ConfigUpdated.Invoke();
  EXPECT_EQ(text.GetText(), "v1.0.0-B update available debug");

  engine::Destroy(text.GetGameObject());
  // Destruction has taken effect after this frame. The label must have unsubscribed by then, since
  // the event is static and would otherwise call into a dead component.
  Step();
  EXPECT_EQ(VexoGameSettingsCloud::ConfigUpdated.Count(), 0u);
  VexoGameSettingsCloud::ConfigUpdated.Invoke();
  EXPECT_EQ(LoggedProblems(), "");
}

TEST_F(VexoVersionShowTest, ALabelWaitsForTheSettingsAssetNotOnlyTheSingleton) {
  engine::Resources::Register(VexoGameSettingsSo::ResourceName, asset);
  VexoSingleton<VexoGameSettings>::InstantiateSingleton(true);
  engine::Text& text = MakeLabel();  // the singleton exists, its asset comes with its first frame
  // The first frame brings the asset and the label writes by the second. A label that waited only
  // for the singleton would ask too early and log the exception that the version check throws
  // without its asset.
  Step(2);
  EXPECT_EQ(text.GetText(), "v1.0.0-U  ");
  EXPECT_EQ(LoggedProblems(), "");
}

class VexoLinkButtonsTest : public VexoGameSettingsCloudTest {
 protected:
  template <class T>
  std::pair<engine::Button*, T*> MakeButton() {
    auto& go = engine::GameObject::Create("Button");
    // Built inactive so that a test can fill in the component's fields first: the link component
    // needs its button at the moment of activation.
    go.SetActive(false);
    auto& button = go.AddComponent<engine::Button>();
    auto& component = go.AddComponent<T>();
    return {&button, &component};
  }
  static const std::vector<std::string>& Opened() { return engine::Application::OpenedURLs(); }
};

TEST_F(VexoLinkButtonsTest, ALinkButtonOpensItsLinkOncePerClickOnlyWhileActive) {
  BootSettings();
  Cloud();
  Publish({{"vexo.url.discord", "https://discord.example/remote"}});
  auto [button, link] = MakeButton<VexoHttpOpenButton>();
  link->type = UrlType::Discord;
  link->button = button;
  engine::GameObject& go = link->GetGameObject();
  go.SetActive(true);
  // Each round removes and adds the listener again. If switching off left one behind, the Invoke
  // here would open the link, and the final click would open it several times.
  for (int i = 0; i < 3; ++i) {
    go.SetActive(false);
    button->onClick.Invoke();  // inactive: not listening
    go.SetActive(true);
  }
  button->Click();
  EXPECT_EQ(Opened(), (std::vector<std::string>{"https://discord.example/remote"}));
}

TEST_F(VexoLinkButtonsTest, ARemoteLinkWithAnUnsafeSchemeIsNotOpened) {
  BootSettings();
  Cloud();
  Publish({{"vexo.url.site", "javascript:alert(1)"}});
  // The type is left at its default; the warning with the published text shows that the site link
  // was looked up and then refused.
  auto [button, link] = MakeButton<VexoHttpOpenButton>();
  link->button = button;
  link->GetGameObject().SetActive(true);
  button->Click();
  EXPECT_TRUE(Opened().empty());
  EXPECT_TRUE(LogCapture().Contains(engine::LogType::Warning, "javascript:alert(1)"));
}

TEST_F(VexoLinkButtonsTest, ALinkButtonWithoutItsButtonFailsOnActivationAsAMissingReference) {
  BootSettings();
  // The button field stays unset on purpose. The component subscribes when activated, so the error
  // shows then and not at the first click.
  auto [button, link] = MakeButton<VexoHttpOpenButton>();
  link->GetGameObject().SetActive(true);
  EXPECT_TRUE(LogCapture().Contains(engine::LogType::Exception, "")) << LoggedProblems();
  link->GetGameObject().SetActive(false);  // removing nothing is fine
  (void)button;
}

TEST_F(VexoLinkButtonsTest, TheUpdateButtonOpensThisPlatformsStorePageOnlyWhenAnUpdateIsPublished) {
  struct Case {
    RuntimePlatform platform;
    bool altStore;
    std::string running;
    std::optional<std::string> opened;
  };
  BootSettings();
  Cloud();
  // Only iOS gets a published store link. Android has none, so its cases must open the link from
  // the asset.
  Publish({{"vexo.version.android", "2.0.0"},
           {"vexo.version.ios", "2.0.0"},
           {"vexo.version.ios.updateurl", "itms-apps://apps.apple.com/app/id2"}});
  auto [button, update] = MakeButton<VexoUpdateGameButton>();
  // Some compilers refuse to capture a structured binding in a lambda, so the lambda gets a plain
  // pointer.
  VexoUpdateGameButton* target = update;
  button->onClick.Subscribe([target] { target->OpenUpdate(); });  // bound in the template
  button->GetGameObject().SetActive(true);
  // The alternative store flag blocks only the Android player: the Windows editor row has it set
  // and still opens the Android link. 2.0.0f3 counts as 2.0.0 and is therefore not older than the
  // published version.
  const Case cases[] = {
      {RuntimePlatform::Android, false, "1.0.0", asset->urlUpdateAndroid},
      {RuntimePlatform::Android, true, "1.0.0", std::nullopt},
      {RuntimePlatform::Android, false, "2.0.0", std::nullopt},
      {RuntimePlatform::IPhonePlayer, false, "1.0.0", "itms-apps://apps.apple.com/app/id2"},
      {RuntimePlatform::IPhonePlayer, false, "2.0.0f3", std::nullopt},
      {RuntimePlatform::LinuxEditor, false, "1.0.0", asset->urlUpdateAndroid},
      {RuntimePlatform::WindowsEditor, true, "1.0.0", asset->urlUpdateAndroid},
      {RuntimePlatform::LinuxPlayer, false, "1.0.0", std::nullopt},
  };
  for (const Case& c : cases) {
    // Opened links pile up in a static list, so it is emptied for each case.
    engine::Application::ClearOpenedURLs();
    UseApp(c.platform, c.running);
    asset->isAltStoreAndroid = c.altStore;
    button->Click();
    std::vector<std::string> expected;
    // No value means an empty list, so the comparison checks both that nothing opened and that a
    // link opened exactly once.
    if (c.opened) expected.push_back(*c.opened);
    EXPECT_EQ(Opened(), expected) << engine::RuntimePlatformName(c.platform) << " alt " << c.altStore << " " << c.running;
  }
}

}  // namespace
}  // namespace vexo
