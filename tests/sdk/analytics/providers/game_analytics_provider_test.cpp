/*
 * Checks how logged analytics events are turned into calls to the GameAnalytics service. An event
 * goes from VexoAnalytics::LogEvent to the subscribed provider, which maps it to a progression,
 * ad, error or design call and hands that to the static wrapper. The wrapper queues calls until it
 * is initialized, then sends the queue in order and passes later calls straight on. The backend
 * records each call with its outcome, and the tests read the mapping from there. Settings and
 * backend have to be configured before the provider is initialized, because the start reads them.
 */
#include "sdk/analytics/providers/game_analytics_provider.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/assets/prefab_asset.hpp"
#include "engine/core/game_object.hpp"
#include "platform/events/event_log.hpp"
#include "sdk/analytics/providers/vexo_game_analytics_wrapper.hpp"
#include "sdk/analytics/vexo_analytics_ad.hpp"
#include "sdk/analytics/vexo_analytics_game.hpp"
#include "sdk/analytics/vexo_analytics_log_events.hpp"
#include "sdk/boot/vexo_loader.hpp"
#include "tests/sdk/analytics/providers/providers_fixture.hpp"

namespace vexo {
namespace {

using platform::GameAnalyticsBackend;
using Wrapper = VexoGameAnalyticsWrapper;

// The provider member subscribes when it is constructed, before Initialize is called, so a test
// can log events first and see them queued. Sent() holds what the service accepted, LastCall()
// also what it refused.
class GameAnalyticsProviderTest : public testing::ProvidersFixture {
 protected:
  static const auto& Sent() { return GameAnalyticsBackend::Get().SentEvents(); }
  static nlohmann::ordered_json LastSent() {
    // A value-returning helper cannot use ASSERT, so an empty list is recorded as a failure here
    // and an empty object is returned instead of calling back() on an empty vector.
    EXPECT_FALSE(Sent().empty());
    return Sent().empty() ? nlohmann::ordered_json() : Sent().back().args;
  }
  // The last call the provider made, whether the service took it or not.
  static const platform::GameAnalyticsCall& LastCall() { return GameAnalyticsBackend::Get().Calls().back(); }
  // A provider whose service has started.
  GameAnalyticsProvider& Started() {
    // The first argument is the consent. Tests that expect the start to fail or to be skipped call
    // Initialize themselves, since this helper insists on a started wrapper.
    _provider.Initialize(true, nullptr);
    EXPECT_TRUE(Wrapper::IsInitialized());
    return _provider;
  }
  GameAnalyticsProvider _provider;
};

TEST_F(GameAnalyticsProviderTest, TheRegisteredFactoryMakesAProviderThatIsSubscribedAtOnce) {
  ASSERT_TRUE(VexoLoader::AnalyticsInitializeFuncList);
  const size_t before = VexoLoader::AnalyticsInitializeFuncList->size();
  // The fixture's own provider is already counted here, so the one made by the factory has to add
  // exactly one more.
  const size_t subscribers = VexoAnalytics::OnLogEvent.Count();
  GameAnalyticsProvider::SubsystemRegistration();
  ASSERT_EQ(VexoLoader::AnalyticsInitializeFuncList->size(), before + 1);
  auto provider = VexoLoader::AnalyticsInitializeFuncList->back()();
  EXPECT_NE(dynamic_cast<GameAnalyticsProvider*>(provider.get()), nullptr);
  EXPECT_EQ(VexoAnalytics::OnLogEvent.Count(), subscribers + 1);
  // Destroying the provider object must not end its subscription, so the handler cannot depend on
  // the object still being alive.
  provider.reset();
  EXPECT_EQ(VexoAnalytics::OnLogEvent.Count(), subscribers + 1) << "stays subscribed for the run";
}

TEST_F(GameAnalyticsProviderTest, EventsLoggedBeforeTheStartReachTheServiceInOrderWhenItStarts) {
  // The four events cover the four kinds of call the provider makes, so the order check below also
  // shows that they share one queue.
  VexoAnalyticsGame::LevelStart(3, 1);
  VexoAnalyticsAd::InterstitialShow("menu", "ironSource", 3);
  VexoAnalytics::LogEvent(Event(VexoAnalyticsEventType::Heartbeat));
  VexoAnalyticsLogEvents::ErrorEvent(VexoAnalyticsLogEvents::EventType::Error, "boom");
  EXPECT_EQ(Wrapper::QueuedCount(), 4u);
  EXPECT_FALSE(GameAnalyticsBackend::Get().InitializeCalled());

  Started();
  std::vector<std::string> calls;
  for (const auto& c : Sent()) calls.push_back(c.call);
  EXPECT_EQ(calls, (std::vector<std::string>{"AddProgressionEvent", "AddAdEvent", "AddDesignEvent", "AddErrorEvent"}));
  EXPECT_EQ(Sent()[0].args.at("fields").at("sequenceId"), "0");
  // Numbers are given when an event is logged, not when it is sent. The heartbeat takes number 2
  // although its call carries no fields, which leaves 3 for the error.
  EXPECT_EQ(Sent()[3].args.at("fields").at("sequenceId"), "3");
  EXPECT_EQ(Wrapper::QueuedCount(), 0u);

  VexoAnalyticsGame::LevelComplete(3, 1);
  EXPECT_EQ(Sent().size(), 5u) << "sent at once from now on";
  EXPECT_EQ(LastSent().at("progressionStatus"), "Complete");
}

TEST_F(GameAnalyticsProviderTest, LevelEventsBecomeProgressionEventsWithScoreAndCollections) {
  Started();
  struct Case {
    VexoAnalyticsGameEventType kind;
    const char* status;
    const char* outcome;  // the service refuses a progression without Start, Complete or Fail
  };
  for (const Case& c : {Case{VexoAnalyticsGameEventType::Start, "Start", "sent"},
                        Case{VexoAnalyticsGameEventType::Complete, "Complete", "sent"},
                        Case{VexoAnalyticsGameEventType::Fail, "Fail", "sent"},
                        Case{VexoAnalyticsGameEventType::Restart, "Undefined", "invalid"},
                        Case{VexoAnalyticsGameEventType::Undefined, "Undefined", "invalid"}}) {
    // The outcome is read from LastCall(), because a refused call never appears among the sent
    // events. Restart has no counterpart in the service: it is passed on as "Undefined" and turned
    // down there, not by the provider.
    VexoAnalytics::LogEvent(Level(c.kind, {{EventParam::MissionID, std::string("12")}}));
    const auto& call = LastCall();
    EXPECT_EQ(call.outcome, c.outcome) << c.status;
    const auto& sent = call.args;
    EXPECT_EQ(sent.at("progressionStatus"), c.status);
    EXPECT_EQ(sent.at("progression01"), "12");
    EXPECT_EQ(sent.at("progression02"), "");
    EXPECT_EQ(sent.at("score"), 0) << "a level without a score is sent with score 0";
    EXPECT_EQ(sent.at("mergeFields"), false);
  }

  // The score goes out as the number 250 and again as the text "250" among the fields, where all
  // values are text. Level 4 and the two collections fill the three progression slots.
  VexoAnalyticsGame::LevelComplete(4, 2, 250, nullptr, "world-1", "zone-b");
  const auto sent = LastSent();
  EXPECT_EQ(sent.at("score"), 250);
  EXPECT_EQ(sent.at("progression02"), "world-1");
  EXPECT_EQ(sent.at("progression03"), "zone-b");
  // The five events of the loop used the numbers 0 to 4, the refused ones included, so this one is
  // 5. The text comparison also fixes the order of the fields.
  EXPECT_EQ(sent.at("fields").dump(),
            R"({"missionID":"4","missionAttempt":"2","userScore":"250","levelCollection1":"world-1","levelCollection2":"zone-b",)"
            R"("timeInApp":"0","timestamp":"03/07/2026 14:05:09","sequenceId":"5"})");

  VexoAnalytics::LogEvent(Level(VexoAnalyticsGameEventType::Start, {{EventParam::MissionID, nullptr}}));
  EXPECT_EQ(LastCall().args.at("progression01"), "") << "a null level is the empty text";
  EXPECT_EQ(LastCall().outcome, "invalid") << "which the service refuses";
}

TEST_F(GameAnalyticsProviderTest, AFailingMappingDropsItsEventSilentlyAndTheOtherSubscribersStillGetIt) {
  Started();
  // This recorder subscribes after the provider, so it is reached only if a failing mapping does
  // not stop the dispatch to later subscribers.
  testing::AnalyticsRecorder after;
  const size_t sent = Sent().size();
  // Four events that cannot be mapped: a level step outside the enumeration, a level given as
  // int32, a score given as text, and a debug value given as int32. None is converted or sent with
  // a substitute value.
  VexoAnalytics::LogEvent(Level(static_cast<VexoAnalyticsGameEventType>(9), {{EventParam::MissionID, std::string("1")}}));
  VexoAnalytics::LogEvent(Level(VexoAnalyticsGameEventType::Start, {{EventParam::MissionID, int32_t{1}}}));
  VexoAnalytics::LogEvent(Level(VexoAnalyticsGameEventType::Start, {{EventParam::UserScore, std::string("high")}}));
  auto debug = Event(VexoAnalyticsEventType::Debug, {{EventParam::MessageValue, int32_t{3}}});
  VexoAnalytics::LogEvent(debug);
  EXPECT_EQ(Sent().size(), sent);
  EXPECT_EQ(after.Events().size(), 4u);
  EXPECT_EQ(LoggedProblems(), "");
}

TEST_F(GameAnalyticsProviderTest, AdEventsBecomeServiceAdEvents) {
  Started();
  using Step = VexoAnalyticsAdEventType;
  using Format = VexoAnalyticsAdType;
  struct Case {
    Step step;
    Format format;
    std::optional<ParamValue> errorType;  // "adErrorType" when set
    const char* action;
    const char* type;
    const char* reason;  // nullptr: the call without a reason
  };
  // A failed load and a failed show both become "FailedShow" and always carry a reason; without an
  // error type, or with a plain int32 such as 42, the reason is "Undefined". Other steps carry
  // none, even when an error type is present, as in the Offline row. Values outside the
  // enumerations become "Undefined" and are still sent, unlike an unknown level step, which drops
  // its event.
  const std::vector<Case> cases = {
      {Step::Loaded, Format::Interstitial, std::nullopt, "Loaded", "Interstitial", nullptr},
      {Step::LoadFail, Format::RewardedVideo, VexoAnalyticsAdErrorType::NoFill, "FailedShow", "RewardedVideo", "NoFill"},
      {Step::ShowFail, Format::Banner, VexoAnalyticsAdErrorType::Undefined, "FailedShow", "Banner", "Undefined"},
      {Step::ShowFail, Format::Banner, std::nullopt, "FailedShow", "Banner", "Undefined"},
      {Step::LoadFail, Format::Video, int32_t{42}, "FailedShow", "Video", "Undefined"},
      {Step::Hide, Format::Interstitial, std::nullopt, "Undefined", "Interstitial", nullptr},
      {Step::RewardRecieved, Format::RewardedVideo, std::nullopt, "RewardReceived", "RewardedVideo", nullptr},
      {Step::Clicked, Format::OfferWall, std::nullopt, "Clicked", "OfferWall", nullptr},
      {Step::Show, Format::Playable, VexoAnalyticsAdErrorType::Offline, "Show", "Playable", nullptr},
      {Step::Undefined, Format::Undefined, std::nullopt, "Undefined", "Undefined", nullptr},
      {static_cast<Step>(99), static_cast<Format>(9), std::nullopt, "Undefined", "Undefined", nullptr},
  };
  for (const auto& c : cases) {
    auto e = Event(VexoAnalyticsEventType::Ad, {{EventParam::ADPlacement, std::string("menu")}, {EventParam::ADProvider, std::string("ironSource")}});
    e.VexoAnalyticsAdEventType = c.step;
    e.VexoAnalyticsAdType = c.format;
    // The entry is added only when the case has one, so an absent error type is tested apart from
    // one that is present but Undefined.
    if (c.errorType) e.Params().Add(EventParam::ADErrorType, *c.errorType);
    VexoAnalytics::LogEvent(e);
    const auto sent = LastSent();
    const std::string label = std::to_string(static_cast<int>(c.step));
    EXPECT_EQ(sent.at("adAction"), c.action) << label;
    EXPECT_EQ(sent.at("adType"), c.type) << label;
    EXPECT_EQ(sent.at("adPlacement"), "menu");
    EXPECT_EQ(sent.at("adSdkName"), "ironSource");
    EXPECT_FALSE(sent.contains("duration")) << "no duration is ever given";
    if (c.reason) EXPECT_EQ(sent.at("noAdReason"), c.reason) << label;
    else EXPECT_FALSE(sent.contains("noAdReason")) << label;
  }
}

TEST_F(GameAnalyticsProviderTest, AnAdWithoutPlacementOrNetworkIsUnknownAndItsFieldsAreText) {
  Started();
  // Any object can stand for a level as long as it can describe itself; the field receives the
  // text returned by ToString().
  struct LevelObject {
    std::string ToString() const { return "level-7"; }
  };
  VexoAnalyticsAd::InterstitialShowFail(std::nullopt, std::nullopt, MakeObjectParam(std::make_shared<LevelObject>()),
                                        VexoAnalyticsAdErrorType::NoFill);
  const auto sent = LastSent();
  EXPECT_EQ(sent.at("adPlacement"), "unknown");
  EXPECT_EQ(sent.at("adSdkName"), "unknown");
  EXPECT_EQ(sent.at("noAdReason"), "NoFill");
  EXPECT_EQ(sent.at("fields").dump(), R"({"missionID":"level-7","adErrorType":"NoFill","timeInApp":"0",)"
                                      R"("timestamp":"03/07/2026 14:05:09","sequenceId":"0"})")
      << "null placement and network are left out of the fields";

  // An empty placement is a value and is kept, whereas the absent one above was replaced by
  // "unknown".
  VexoAnalyticsAd::BannerHide("");
  EXPECT_EQ(LastSent().at("adPlacement"), "") << "only absent or null is unknown";
}

TEST_F(GameAnalyticsProviderTest, AdEventsOneAfterAnotherCarryOnlyTheirOwnFields) {
  Started();
  // The first event fills all its fields, so anything left over from it would show up in the
  // second, which has no level, network or error. Numbers are written as text: the level 3 becomes
  // "3", and 1.5f further down becomes "1.5".
  VexoAnalyticsAd::RewardVideoShowFail("reward", "unknown", VexoAnalyticsAdErrorType::Offline, int32_t{3});
  EXPECT_EQ(LastSent().at("fields").dump(), R"({"placement":"reward","missionID":"3","adProvider":"unknown",)"
                                            R"("adErrorType":"Offline","timeInApp":"0",)"
                                            R"("timestamp":"03/07/2026 14:05:09","sequenceId":"0"})");
  // The null arguments leave no entry in the fields, and the longer placement must arrive uncut
  // after the short one before it.
  VexoAnalyticsAd::RewardVideoCollect("a placement longer than its room", nullptr, nullptr);
  EXPECT_EQ(LastSent().at("adPlacement"), "a placement longer than its room");
  EXPECT_EQ(LastSent().at("adSdkName"), "unknown");
  EXPECT_FALSE(LastSent().contains("noAdReason"));
  EXPECT_EQ(LastSent().at("fields").dump(), R"({"placement":"a placement longer than its room","timeInApp":"0",)"
                                            R"("timestamp":"03/07/2026 14:05:09","sequenceId":"1"})");
  VexoAnalyticsAd::RewardVideoStart("reward", "net", 1.5f);
  EXPECT_EQ(LastSent().at("adSdkName"), "net");
  EXPECT_EQ(LastSent().at("fields").dump(), R"({"placement":"reward","missionID":"1.5","adProvider":"net",)"
                                            R"("timeInApp":"0","timestamp":"03/07/2026 14:05:09","sequenceId":"2"})");
}

TEST_F(GameAnalyticsProviderTest, ErrorEventsCarryTheirSeverityAndTheirParametersAsText) {
  Started();
  VexoAnalyticsLogEvents::ErrorEvent(VexoAnalyticsLogEvents::EventType::Warning, "disk full");
  auto sent = LastSent();
  EXPECT_EQ(sent.at("severity"), "Warning");
  EXPECT_EQ(sent.at("message"), "disk full");
  EXPECT_EQ(sent.at("fields").dump(), R"({"message":"disk full","errorType":"Warning","timeInApp":"0",)"
                                      R"("timestamp":"03/07/2026 14:05:09","sequenceId":"0"})");

  // Severity and field treat the unknown value 8 differently: the severity falls back to
  // "Undefined", while the field keeps the number as text. A message that was not given is null in
  // the call and absent from the fields.
  VexoAnalyticsLogEvents::ErrorEvent(static_cast<VexoAnalyticsLogEvents::EventType>(8), std::nullopt);
  sent = LastSent();
  EXPECT_EQ(sent.at("severity"), "Undefined");
  EXPECT_TRUE(sent.at("message").is_null());
  EXPECT_EQ(sent.at("fields").at("errorType"), "8") << "a value outside the enumeration shows its number";
  EXPECT_FALSE(sent.at("fields").contains("message"));

  // A parameter under a key of its own, here "ratio", is also passed on among the fields, with
  // 0.25f written as "0.25".
  VexoAnalytics::LogEvent(Event(VexoAnalyticsEventType::Error, {{EventParam::Message, std::string("x")}, {"ratio", 0.25f}}));
  EXPECT_EQ(LastSent().at("severity"), "Undefined") << "no errorType";
  EXPECT_EQ(LastSent().at("fields").at("ratio"), "0.25");
}

TEST_F(GameAnalyticsProviderTest, HeartbeatsAndDebugEventsBecomeDesignEvents) {
  Started();
  VexoGameEvent heartbeat;
  heartbeat.VexoAnalyticsEventType = VexoAnalyticsEventType::Heartbeat;
  VexoAnalytics::LogEvent(heartbeat);
  // Comparing the whole object shows that design calls carry neither the stamps nor other fields,
  // and that "value" is left out when there is none.
  EXPECT_EQ(LastSent().dump(), R"({"eventId":"Heartbeat"})");
  // An empty message and one that was not given both fall back to "Debug" as the event id; only a
  // text with content replaces it.
  VexoAnalytics::LogEvent(Event(VexoAnalyticsEventType::Debug, {{EventParam::Message, std::string()}}));
  EXPECT_EQ(LastSent().dump(), R"({"eventId":"Debug"})");
  VexoAnalyticsLogEvents::DebugEvent(std::nullopt);
  EXPECT_EQ(LastSent().dump(), R"({"eventId":"Debug"})");
  // The value stays a number here, 1.5, and is not turned into text as in the fields of the other
  // calls.
  VexoAnalytics::LogEvent(Event(VexoAnalyticsEventType::Debug, {{EventParam::Message, std::string("boot")},
                                                                {EventParam::MessageValue, 1.5f}}));
  EXPECT_EQ(LastSent().dump(), R"({"eventId":"boot","value":1.5})");
  EXPECT_EQ(Sent().back().call, "AddDesignEvent");
}

TEST_F(GameAnalyticsProviderTest, OtherCategoriesAreNotForwarded) {
  Started();
  // The list ends with 40, a value outside the enumeration, which must be ignored like the named
  // categories without a mapping.
  for (auto category : {VexoAnalyticsEventType::Undefined, VexoAnalyticsEventType::Application, VexoAnalyticsEventType::IAP,
                        VexoAnalyticsEventType::ML, VexoAnalyticsEventType::ABTest, VexoAnalyticsEventType::Funnel,
                        VexoAnalyticsEventType::Custom, static_cast<VexoAnalyticsEventType>(40)})
    VexoAnalytics::LogEvent(Event(category, {{EventParam::Message, std::string("m")}}));
  EXPECT_TRUE(Sent().empty());
}

TEST_F(GameAnalyticsProviderTest, TheTemplateOfTheSettingsCarriesTheServicesComponent) {
  // The settings hold only the name of the template, so the prefab must be registered under the
  // same name, and both must be in place before Started() looks it up.
  settings->gameAnalyticsPrefab = "GA Template";
  engine::Resources::Register("GA Template", std::make_shared<engine::PrefabAsset>(engine::Prefab{
                                                 "GA Template", [](engine::GameObject& root) {
                                                   root.AddComponent<platform::GameAnalytics>();
                                                 }}));
  Started();
  const auto components = engine::FindObjectsOfType<platform::GameAnalytics>();
  // Exactly one component means that the one built by the template is used and no second one is
  // added beside it.
  ASSERT_EQ(components.size(), 1u);
  // The created object does not keep the name "GA Template" but is called "GameAnalytics", and the
  // backend's first call has to refer to it by that name.
  EXPECT_EQ(components[0]->GetGameObject().Name(), "GameAnalytics");
  EXPECT_EQ(GameAnalyticsBackend::Get().Calls().at(0).args.at("object"), "GameAnalytics");
}

TEST_F(GameAnalyticsProviderTest, WithoutATemplateTheServicesObjectIsMadeAndAMissingOneIsWarnedAbout) {
  // Nothing is registered under this name, so the lookup fails. That costs only a warning: the
  // start goes on with an object made in code that has the same name and component.
  settings->gameAnalyticsPrefab = "Missing Template";
  Started();
  const auto components = engine::FindObjectsOfType<platform::GameAnalytics>();
  ASSERT_EQ(components.size(), 1u);
  EXPECT_EQ(components[0]->GetGameObject().Name(), "GameAnalytics");
  EXPECT_TRUE(LogCapture().Contains(engine::LogType::Warning, "Missing Template"));
}

TEST_F(GameAnalyticsProviderTest, AQueuedEventTheServiceRefusesIsDroppedAndTheRestAreStillSent) {
  platform::GameAnalyticsSettings ga;
  ga.gameKey = "k";
  ga.secretKey = "s";
  // The second event call fails. Since the queue is sent in order, that is "b", and "a" and "c"
  // must still get through.
  ga.failEventNumbers = {2};
  GameAnalyticsBackend::Get().Configure(ga);
  for (const char* m : {"a", "b", "c"}) VexoAnalyticsLogEvents::DebugEvent(m);
  Started();
  std::vector<std::string> ids;
  for (const auto& c : Sent()) ids.push_back(c.args.at("eventId"));
  EXPECT_EQ(ids, (std::vector<std::string>{"a", "c"}));
  // The refusal is logged as an exception and goes no further; if it escaped, the start would be
  // cut short and "c" would never be sent.
  EXPECT_TRUE(LogCapture().Contains(engine::LogType::Exception, "event call 2"));
  VexoAnalyticsLogEvents::DebugEvent("d");
  EXPECT_EQ(LastSent().at("eventId"), "d") << "started: later events are sent at once";
}

TEST_F(GameAnalyticsProviderTest, AFailedStartEscapesAndKeepsTheQueue) {
  platform::GameAnalyticsSettings ga;
  ga.gameKey = "k";
  ga.secretKey = "s";
  ga.failStart = true;
  GameAnalyticsBackend::Get().Configure(ga);
  VexoAnalyticsLogEvents::DebugEvent("a");
  // Unlike a refused event, a failed start is passed on to the caller.
  EXPECT_THROW(_provider.Initialize(true, nullptr), platform::GameAnalyticsError);
  EXPECT_FALSE(Wrapper::IsInitialized());
  // The failure must not switch the wrapper off: it goes on queueing, so "a" from before the start
  // and "b" from after it are both waiting.
  VexoAnalyticsLogEvents::DebugEvent("b");
  EXPECT_EQ(Wrapper::QueuedCount(), 2u);
  EXPECT_EQ(VexoAnalytics::OnLogEvent.Count(), 1u) << "still subscribed";
}

TEST_F(GameAnalyticsProviderTest, WithoutTheSettingsAssetTheStartFailsClearly) {
  // Without the settings there is nothing to start the service with, so Initialize has to throw
  // before it reaches the backend, as the last check shows.
  VexoGameSettings::Instance()->vexoGameSettingsSo = nullptr;
  try {
    _provider.Initialize(true, nullptr);
    // Reached only when Initialize returns normally; without this line a start that wrongly
    // succeeds would pass unnoticed.
    ADD_FAILURE();
  } catch (const std::runtime_error& e) {
    // The message must name the settings class, so that whoever reads the log knows what to
    // supply.
    EXPECT_NE(std::string(e.what()).find("VexoGameSettings"), std::string::npos);
  }
  EXPECT_FALSE(GameAnalyticsBackend::Get().InitializeCalled());
}

TEST_F(GameAnalyticsProviderTest, TheQueueKeepsTheLatestEventsUpToItsBound) {
  const size_t total = Wrapper::MaxQueuedEvents + 3;
  // The calls go straight to the wrapper, past the provider, so each one is exactly one queue
  // entry with a known name.
  for (size_t i = 0; i < total; ++i) Wrapper::TrackDesignEvent("e" + std::to_string(i), std::nullopt);
  EXPECT_EQ(Wrapper::QueuedCount(), Wrapper::MaxQueuedEvents);
  // When the queue is full the oldest entry gives way. With a bound of 10, the 13 events e0 to e12
  // would lose e0, e1 and e2 and keep e3 to e12.
  EXPECT_EQ(Wrapper::DroppedFromQueue(), 3u);
  // What went out is read from the event log: the backend's memory keeps only its latest entries.
  std::vector<std::string> sent;
  const int listener = platform::EventLog::AddListener([&](const nlohmann::json& line) {
    // The log takes lines from other sources too, and value() supplies an empty text for lines
    // without an outcome instead of throwing.
    if (line["source"] == "gameanalytics" && line.value("outcome", "") == "sent") sent.push_back(line["eventId"]);
  });
  Started();
  // The listener refers to the local `sent`, so it has to be removed before this function returns.
  platform::EventLog::RemoveListener(listener);
  ASSERT_EQ(sent.size(), Wrapper::MaxQueuedEvents);
  EXPECT_EQ(sent.front(), "e3");
  EXPECT_EQ(sent.back(), "e" + std::to_string(total - 1));
  EXPECT_EQ(Sent().back().args.at("eventId"), sent.back());
}

TEST_F(GameAnalyticsProviderTest, AWrapperStartedWithoutConsentDropsEverything) {
  Wrapper::TrackDesignEvent("queued", std::nullopt);
  // Refusing consent at the wrapper is final for what was collected: the queue is emptied and
  // later calls are dropped. A provider initialized without consent behaves differently, as its
  // events are still queued afterwards (see the NoConsent case below).
  EXPECT_FALSE(Wrapper::Initialize(false));
  EXPECT_TRUE(Wrapper::IsDisabled());
  EXPECT_EQ(Wrapper::QueuedCount(), 0u);
  Wrapper::TrackDesignEvent("later", std::nullopt);
  EXPECT_EQ(Wrapper::QueuedCount(), 0u);
  EXPECT_FALSE(GameAnalyticsBackend::Get().InitializeCalled());
}

// The switches of Initialize; each case in its own process, as the wrapper's state is static.
struct Switches {
  const char* name;
  // The first four are the inputs of a case; `starts` is the expected result.
  bool consent, editor, inEditorEnabled, enabled, starts;
};
class GameAnalyticsProviderSwitches : public GameAnalyticsProviderTest, public ::testing::WithParamInterface<Switches> {};

TEST_P(GameAnalyticsProviderSwitches, StartOnlyWithConsentAndTheServiceSwitchedOn) {
  const Switches s = GetParam();
  // All the switches are set before Initialize, which reads them once to decide whether to start.
  SetEditor(s.editor);
  settings->gameAnalyticsInEditorEnabled = s.inEditorEnabled;
  settings->gameAnalyticsEnabled = s.enabled;
  _provider.Initialize(s.consent, nullptr);
  EXPECT_EQ(GameAnalyticsBackend::Get().InitializeCalled(), s.starts);
  EXPECT_EQ(Wrapper::IsInitialized(), s.starts);
  VexoAnalyticsLogEvents::DebugEvent("after");
  // A provider that was not started leaves the wrapper waiting, not disabled, so the event logged
  // here is held in the queue. After a start it goes straight out and the queue is empty.
  EXPECT_EQ(Wrapper::QueuedCount(), s.starts ? 0u : 1u) << "an unstarted provider stays subscribed and queues";
}

// The service starts only with consent and the service switched on, and in the editor only if the
// editor switch is on too. On a device that switch has no effect, so consent, no editor, editor
// switch off and service on still starts. In the editor it cannot replace the main switch, as the
// last case shows.
INSTANTIATE_TEST_SUITE_P(Cases, GameAnalyticsProviderSwitches,
                         ::testing::Values(Switches{"NoConsent", false, false, true, true, false},
                                           Switches{"EditorSwitchOff", true, true, false, true, false},
                                           Switches{"EditorSwitchOn", true, true, true, true, true},
                                           Switches{"DeviceIgnoresTheEditorSwitch", true, false, false, true, true},
                                           Switches{"ServiceOff", true, false, true, false, false},
                                           Switches{"ServiceOffInEditor", true, true, true, false, false}),
                         [](const ::testing::TestParamInfo<Switches>& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace vexo
