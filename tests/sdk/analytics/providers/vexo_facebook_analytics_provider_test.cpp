/*
 * Drives the Facebook provider with analytics events and checks which calls the local Facebook
 * backend recorded. Events are not handed to the provider directly: they go through VexoAnalytics,
 * where it is a subscriber. Most tests initialise the provider, step a frame so that the SDK start
 * completes, send events and then compare the recorded LogAppEvent and ActivateApp calls. That
 * order matters, since events sent before the start completes are not passed on.
 */
#include "sdk/analytics/providers/vexo_facebook_analytics_provider.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sdk/analytics/vexo_analytics_ad.hpp"
#include "sdk/analytics/vexo_analytics_game.hpp"
#include "sdk/analytics/vexo_analytics_log_events.hpp"
#include "sdk/boot/vexo_loader.hpp"
#include "tests/sdk/analytics/providers/providers_fixture.hpp"

namespace vexo {
namespace {

using platform::FacebookBackend;
using Provider = VexoFacebookAnalyticsProvider;

class FacebookProviderTest : public testing::ProvidersFixture {
 protected:
  // Asks the backend again on each call, so tests can compare the number of records before and
  // after an event. Calls that the SDK failed are counted too.
  static std::vector<platform::FacebookCall> AppEvents() { return FacebookBackend::Get().CallsOf("LogAppEvent"); }
  static size_t Activations() { return FacebookBackend::Get().CallsOf("ActivateApp").size(); }
  // A provider whose SDK has finished starting.
  void Start() {
    _provider.Initialize(true, nullptr);
    Step(1);
    // A failed ASSERT leaves only this helper, not the test that called it.
    ASSERT_TRUE(Provider::IsInited());
  }
  // Built after the base fixture has prepared settings and backend, and destroyed before that
  // fixture resets the resources.
  Provider _provider;
};

TEST_F(FacebookProviderTest, TheRegisteredFactoryMakesAProviderThatIsSubscribedAtOnce) {
  ASSERT_TRUE(VexoLoader::AnalyticsInitializeFuncList);
  // Other subscribers may already be present, so only the difference of one is credited to the
  // provider made by the factory.
  const size_t subscribers = VexoAnalytics::OnLogEvent.Count();
  Provider::SubsystemRegistration();
  auto provider = VexoLoader::AnalyticsInitializeFuncList->back()();
  EXPECT_NE(dynamic_cast<Provider*>(provider.get()), nullptr);
  EXPECT_EQ(VexoAnalytics::OnLogEvent.Count(), subscribers + 1);
}

TEST_F(FacebookProviderTest, StartsTheSdkWithItsOwnSettingsAndActivatesTheAppWhenTheStartCompletes) {
  _provider.Initialize(true, nullptr);
  const auto init = FacebookBackend::Get().CallsOf("Init");
  ASSERT_EQ(init.size(), 1u);
  // The whole dump is compared, so the order of the keys and the null authResponse belong to the
  // expectation as much as the flags do.
  EXPECT_EQ(init[0].args.dump(),
            R"({"appId":"***","clientToken":"***","cookie":true,"logging":true,"status":true,"xfbml":false,)"
            R"("frictionlessRequests":true,"authResponse":null,"locale":"en_US"})");
  EXPECT_FALSE(Provider::IsInited());
  EXPECT_EQ(Activations(), 0u);
  Step(1);
  EXPECT_TRUE(Provider::IsInited());
  ASSERT_EQ(Activations(), 1u);
  const auto& calls = FacebookBackend::Get().Calls();
  // One Init and one ActivateApp have been asserted by now, so the list has at least two entries
  // and the index cannot wrap below zero.
  EXPECT_EQ(calls[calls.size() - 2].call, "InitComplete");
  EXPECT_EQ(calls.back().call, "ActivateApp");
  EXPECT_EQ(calls.back().outcome, "ok");
}

TEST_F(FacebookProviderTest, ALevelCompleteIsReportedAsLevelAchieved) {
  Start();
  VexoAnalyticsGame::LevelComplete(12, 1);
  ASSERT_EQ(AppEvents().size(), 1u);
  EXPECT_EQ(AppEvents()[0].args.dump(),
            R"({"logEvent":"fb_mobile_level_achieved","valueToSum":null,"parameters":{"fb_level":"12","fb_success":1,)"
            R"("fb_num_items":0,"fb_description":"Level Complete"}})");
}

TEST_F(FacebookProviderTest, EachLevelKindHasItsParameters) {
  Start();
  struct Case {
    VexoAnalyticsGameEventType kind;
    const char* parameters;  // nullptr: nothing is sent
  };
  // Complete has its own test above. These events carry only a mission, so the differences between
  // rows come from the kind alone.
  for (const Case& c : {Case{VexoAnalyticsGameEventType::Start, R"({"fb_level":"3","fb_description":"Level Started"})"},
                        Case{VexoAnalyticsGameEventType::Fail,
                             R"({"fb_level":"3","fb_success":0,"fb_num_items":0,"fb_description":"Level Failed"})"},
                        Case{VexoAnalyticsGameEventType::Restart, R"({"fb_level":"3","fb_description":"Level Restart"})"},
                        Case{VexoAnalyticsGameEventType::Undefined, nullptr},
                        Case{static_cast<VexoAnalyticsGameEventType>(9), nullptr}}) {
    // Records pile up over the loop: the three sending rows take the count from 0 to 3, and the
    // last two must leave it at 3.
    const size_t before = AppEvents().size();
    VexoAnalytics::LogEvent(Level(c.kind, {{EventParam::MissionID, std::string("3")}}));
    if (c.parameters == nullptr) {
      EXPECT_EQ(AppEvents().size(), before) << static_cast<int>(c.kind);
      continue;
    }
    ASSERT_EQ(AppEvents().size(), before + 1);
    EXPECT_EQ(AppEvents().back().args.at("parameters").dump(), c.parameters);
    EXPECT_TRUE(AppEvents().back().args.at("valueToSum").is_null());
  }
  EXPECT_EQ(LoggedProblems(), "");
}

TEST_F(FacebookProviderTest, ALevelWithoutOrWithANullMissionIsTheEmptyLevel) {
  Start();
  VexoAnalytics::LogEvent(Level(VexoAnalyticsGameEventType::Start));
  // Here the key is present with a null value, while the event before has no such key. Both are
  // still sent rather than dropped.
  VexoAnalytics::LogEvent(Level(VexoAnalyticsGameEventType::Start, {{EventParam::MissionID, nullptr}}));
  ASSERT_EQ(AppEvents().size(), 2u);
  EXPECT_EQ(AppEvents()[0].args.at("parameters").at("fb_level"), "");
  EXPECT_EQ(AppEvents()[1].args.at("parameters").at("fb_level"), "");
}

TEST_F(FacebookProviderTest, LevelEventsBeforeTheStartHasCompletedAreDroppedForGood) {
  _provider.Initialize(true, nullptr);
  VexoAnalyticsGame::LevelStart(1, 1);
  // Three frames go well past the one-frame delay, so an event kept back for later would have
  // shown up by now.
  Step(3);
  EXPECT_TRUE(Provider::IsInited());
  EXPECT_TRUE(AppEvents().empty());
  EXPECT_EQ(FacebookBackend::Get().CallsOf("LogAppEvent").size(), 0u) << "not even tried before the start";
}

TEST_F(FacebookProviderTest, FailuresOfTheMappingAreDroppedSilentlyAndTheOtherSubscribersStillGetTheEvent) {
  // Starts from the current settings so that the app id is kept; without one, Initialize would
  // throw.
  platform::FacebookSettings failing = FacebookBackend::Get().Settings();
  failing.failAppEvents = true;
  FacebookBackend::Get().Configure(failing);
  Start();
  // Created after the provider, so it stands behind it among the subscribers. Its two events show
  // that no failure in the provider cut the delivery short.
  testing::AnalyticsRecorder after;
  VexoAnalyticsGame::LevelComplete(2, 1);  // the SDK call fails
  // The mission is an integer here instead of text, so the mapping fails before any SDK call is
  // made.
  VexoAnalytics::LogEvent(Level(VexoAnalyticsGameEventType::Start, {{EventParam::MissionID, int32_t{2}}}));
  EXPECT_EQ(after.Events().size(), 2u);
  EXPECT_EQ(LoggedProblems(), "");
  EXPECT_EQ(AppEvents().size(), 1u) << "the failing call; the one with an integer level never reached the SDK";
}

TEST_F(FacebookProviderTest, OnlyLevelEventsAndTheApplicationsStartOrResumeReachTheSdk) {
  Start();
  // Start() has already activated the app once, so later counts are taken relative to this one.
  const size_t activations = Activations();
  VexoAnalytics::LogEvent(Event(VexoAnalyticsEventType::Heartbeat));
  VexoAnalyticsAd::InterstitialShow("menu", "ironSource", 1);
  VexoAnalyticsLogEvents::ErrorEvent(VexoAnalyticsLogEvents::EventType::Error, "e");
  VexoAnalyticsLogEvents::DebugEvent("d");
  for (auto category : {VexoAnalyticsEventType::IAP, VexoAnalyticsEventType::Custom, VexoAnalyticsEventType::Funnel})
    VexoAnalytics::LogEvent(Event(category));
  EXPECT_TRUE(AppEvents().empty());
  EXPECT_EQ(Activations(), activations);

  for (auto kind : {VexoAnalyticsApplicationEventType::Started, VexoAnalyticsApplicationEventType::Paused,
                    VexoAnalyticsApplicationEventType::Resumed, VexoAnalyticsApplicationEventType::Ended}) {
    auto e = Event(VexoAnalyticsEventType::Application);
    e.VexoAnalyticsApplicationEventType = kind;
    VexoAnalytics::LogEvent(e);
  }
  EXPECT_EQ(Activations(), activations + 2) << "Started and Resumed activate the app";
}

TEST_F(FacebookProviderTest, AnApplicationStartBeforeTheSdkHasStartedActivatesNothing) {
  _provider.Initialize(true, nullptr);
  auto e = Event(VexoAnalyticsEventType::Application);
  e.VexoAnalyticsApplicationEventType = VexoAnalyticsApplicationEventType::Started;
  VexoAnalytics::LogEvent(e);
  EXPECT_EQ(Activations(), 0u) << "not even a refused call";
  Step(1);
  // One and not two: the early Started event was not stored and replayed once the SDK was up.
  EXPECT_EQ(Activations(), 1u) << "the start-complete callback activates the app";
}

TEST_F(FacebookProviderTest, SdkSettingsWithoutAnAppIdFailTheStartClearly) {
  FacebookBackend::Get().Configure({});
  // Unlike a failing app event, which is swallowed, a missing app id throws out of Initialize
  // itself, before the backend counts Init as called.
  EXPECT_THROW(_provider.Initialize(true, nullptr), platform::FacebookError) << "no app id";
  EXPECT_FALSE(FacebookBackend::Get().InitCalled());
}

// The switches of Initialize; each case in its own process, as the provider's state is static.
struct Switches {
  // Becomes part of the test's name, so it must be unique and hold only letters, digits or
  // underscores.
  const char* name;
  bool consent, editor, inEditorEnabled, enabled, starts;
};
// The leading colons are needed: inside vexo, plain testing means vexo::testing, which has no
// WithParamInterface.
class FacebookProviderSwitches : public FacebookProviderTest, public ::testing::WithParamInterface<Switches> {};

TEST_P(FacebookProviderSwitches, StartOnlyWithConsentAndTheServiceSwitchedOn) {
  const Switches s = GetParam();
  SetEditor(s.editor);
  // The fixture gave this same object to the settings singleton, so the changes are visible to the
  // provider. They must be made before Initialize, which decides whether to start.
  settings->facebookInEditorEnabled = s.inEditorEnabled;
  settings->facebookEnabled = s.enabled;
  _provider.Initialize(s.consent, nullptr);
  Step(3);
  EXPECT_EQ(FacebookBackend::Get().InitCalled(), s.starts);
  VexoAnalyticsGame::LevelComplete(5, 1);
  EXPECT_EQ(AppEvents().size(), s.starts ? 1u : 0u);
}

// The SDK starts when consent and enabled are both true and, in the editor, inEditorEnabled is
// true as well. Each row that expects no start has exactly one condition against it:
// EditorSwitchOff has consent and the service on, and fails only on the editor switch.
INSTANTIATE_TEST_SUITE_P(Cases, FacebookProviderSwitches,
                         ::testing::Values(Switches{"NoConsent", false, false, true, true, false},
                                           Switches{"EditorSwitchOff", true, true, false, true, false},
                                           Switches{"EditorSwitchOn", true, true, true, true, true},
                                           Switches{"DeviceIgnoresTheEditorSwitch", true, false, false, true, true},
                                           Switches{"ServiceOff", true, false, true, false, false}),
                         [](const ::testing::TestParamInfo<Switches>& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace vexo
