// Level, log and custom event senders: the events they build and what happens when sending fails.
#include "sdk/analytics/vexo_analytics_game.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>

#include "sdk/analytics/custom_events.hpp"
#include "sdk/analytics/vexo_analytics_log_events.hpp"
#include "tests/sdk/analytics/sender_expectations.hpp"

namespace vexo {
namespace {

using testing::Kinds;
using testing::SenderEntries;
using testing::Show;
using Reward = VexoAnalyticsInApp::Reward;

// A type the analytics code knows nothing about. It is shown by its qualified type name, so
// renaming or moving it changes the expected text for PredictionResult.
struct ModelFeatures {
  int count = 0;
};

// Gives these tests a suite name of their own on top of the shared sender fixture, whose recorder
// and log capture they use.
class EventSendersTest : public testing::SenderFixture {};

// One row of the table. The call is wrapped in a closure because the senders have different
// signatures.
struct SenderCase {
  const char* name;
  std::function<void()> send;
  const char* kinds;   // see testing::Kinds
  const char* params;  // the sender's own entries, in order
};

// Pins down how each sender treats absent values, which differs between them. Level senders leave
// out null and empty texts but keep a zero, as with userScore=0. FunnelEvent leaves out a null
// label but keeps an empty one. DebugEvent, PredictionResult and AbCohort keep their keys and
// store null.
TEST_F(EventSendersTest, EachSenderBuildsItsCategoryKindAndParametersInOrder) {
  // Declared before the table because one row captures it by reference and runs later, in the
  // loop.
  const auto mlInput = std::make_shared<ModelFeatures>();
  const SenderCase cases[] = {
      {"LevelStart minimal", [] { VexoAnalyticsGame::LevelStart(7, 1); }, "3/0/1/0/0/0/0",
       R"(missionID="7", missionAttempt=1)"},
      {"LevelStart empty texts", [] { VexoAnalyticsGame::LevelStart(7, 1, std::nullopt, "", "", "", ""); },
       "3/0/1/0/0/0/0", R"(missionID="7", missionAttempt=1)"},
      {"LevelStart full",
       [] { VexoAnalyticsGame::LevelStart(3, 2, 0, "world", "act", "boss", "Big barn"); }, "3/0/1/0/0/0/0",
       R"(missionID="3", missionAttempt=2, userScore=0, levelCollection1="world", levelCollection2="act", missionType="boss", missionName="Big barn")"},
      {"LevelRestart", [] { VexoAnalyticsGame::LevelRestart(-4, 3, 10, std::nullopt, "act"); }, "3/0/4/0/0/0/0",
       R"(missionID="-4", missionAttempt=3, userScore=10, levelCollection2="act")"},
      {"LevelComplete minimal", [] { VexoAnalyticsGame::LevelComplete(12, 1); }, "3/0/2/0/0/0/0",
       R"(missionID="12", missionAttempt=1)"},
      {"LevelComplete full",
       [] {
         // Progress is the last argument, yet its entry comes right after userScore, so the key
         // order does not follow the argument order. The 0 also shows that a progress of zero is
         // sent and not taken for a missing one.
         VexoAnalyticsGame::LevelComplete(12, 1, 50, std::make_shared<Reward>("gold", 3), "c1", "c2", "t", "n", 0);
       },
       "3/0/2/0/0/0/0",
       R"(missionID="12", missionAttempt=1, userScore=50, missionProgress=0, reward=object vexo::VexoAnalyticsInApp::Reward, levelCollection1="c1", levelCollection2="c2", missionType="t", missionName="n")"},
      {"LevelFail", [] { VexoAnalyticsGame::LevelFail(5, 2, std::nullopt, "c1", std::nullopt, "t", "", 40); },
       "3/0/3/0/0/0/0", R"(missionID="5", missionAttempt=2, missionProgress=40, levelCollection1="c1", missionType="t")"},
      {"DebugEvent", [] { VexoAnalyticsLogEvents::DebugEvent("tap"); }, "5/0/0/0/0/0/0", R"(message="tap")"},
      {"DebugEvent null", [] { VexoAnalyticsLogEvents::DebugEvent(std::nullopt); }, "5/0/0/0/0/0/0", "message=null"},
      {"ErrorEvent",
       [] { VexoAnalyticsLogEvents::ErrorEvent(VexoAnalyticsLogEvents::EventType::Critical, "disk full"); },
       "10/0/0/0/0/0/0", R"(message="disk full", errorType=vexo::VexoAnalyticsLogEventType(5))"},
      {"FunnelEvent full", [] { CustomEvents::FunnelEvent(2, "shop", 0, 9); }, "9/0/0/0/0/0/0",
       R"(funnelStep=2, funnelLabel="shop", funnelValue=0, missionID=9)"},
      {"FunnelEvent empty label", [] { CustomEvents::FunnelEvent(1, ""); }, "9/0/0/0/0/0/0",
       R"(funnelStep=1, funnelLabel="")"},
      {"FunnelEvent null label", [] { CustomEvents::FunnelEvent(1, std::nullopt, std::nullopt, 4); }, "9/0/0/0/0/0/0",
       "funnelStep=1, missionID=4"},
      {"PredictionResult",
       [&] { CustomEvents::PredictionResult("churn", "v2", MakeObjectParam(mlInput), 0.75f); }, "6/0/0/0/0/0/0",
       R"(modelName="churn", modelVersion="v2", modelInput=object vexo::(anonymous namespace)::ModelFeatures, modelOutput=0.75f)"},
      {"PredictionResult nulls",
       [] { CustomEvents::PredictionResult(std::nullopt, std::nullopt, nullptr, nullptr); }, "6/0/0/0/0/0/0",
       "modelName=null, modelVersion=null, modelInput=null, modelOutput=null"},
      {"AbCohort", [] { CustomEvents::AbCohort("pricing", "B"); }, "7/0/0/0/0/0/0",
       R"(experimentName="pricing", experimentCohort="B")"},
      {"AbCohort nulls", [] { CustomEvents::AbCohort(std::nullopt, std::nullopt); }, "7/0/0/0/0/0/0",
       "experimentName=null, experimentCohort=null"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto got = SendOne(c.send);
    EXPECT_EQ(Kinds(got.event), c.kinds);
    // An exact text comparison: a missing, extra or reordered entry fails as surely as a wrong
    // value.
    EXPECT_EQ(Show(SenderEntries(got)), c.params);
  }
  // A sender logs its failure and returns normally, so this check catches problems that the calls
  // themselves do not show.
  EXPECT_EQ(LoggedProblems(), "");
}

// Equal shared pointers mean the same object, so the reward must be passed on and not copied or
// turned into text.
TEST_F(EventSendersTest, LevelCompleteCarriesTheRewardRecordItself) {
  auto reward = std::make_shared<Reward>("gold", 3);
  const auto got = SendOne([&] { VexoAnalyticsGame::LevelComplete(1, 1, std::nullopt, reward); });
  EXPECT_EQ(got.event.TryGetParam<std::shared_ptr<Reward>>(EventParam::Reward), reward);
}

TEST_F(EventSendersTest, TypedValuesReadBackAsProvidersReadThem) {
  // The error severity is an enumeration value that reads back as its number.
  auto error = SendOne([] { VexoAnalyticsLogEvents::ErrorEvent(VexoAnalyticsLogEventType::Warning, "low memory"); });
  // Read as a number, Warning must give 3. The same entry must also still be readable as the
  // enumeration itself.
  EXPECT_EQ(error.event.TryGetParam<int32_t>(EventParam::ErrorType), 3);
  EXPECT_EQ(error.event.TryGetParam<VexoAnalyticsLogEventType>(EventParam::ErrorType), VexoAnalyticsLogEventType::Warning);
  // A level's "missionID" is text; a funnel's is an integer.
  auto level = SendOne([] { VexoAnalyticsGame::LevelStart(7, 1); });
  EXPECT_EQ(level.event.TryGetParam<std::string>(EventParam::MissionID), "7");
  auto funnel = SendOne([] { CustomEvents::FunnelEvent(1, "x", std::nullopt, 7); });
  EXPECT_EQ(funnel.event.TryGetParam<int32_t>(EventParam::MissionID), 7);
  // The type must match for this key: asking for text where an integer is stored throws instead of
  // producing "7". A reader has to know whether the event came from a level or a funnel.
  EXPECT_THROW(funnel.event.TryGetParam<std::string>(EventParam::MissionID), ParamConversionError);
}

// Two identical calls must still give two separate events. The recorder holds on to the first one,
// so its map cannot be taken for the second, and the sequence numbers run 0, 1.
TEST_F(EventSendersTest, EveryEventGetsANewMapAndTheNextSequenceNumber) {
  VexoAnalyticsGame::LevelStart(1, 1);
  VexoAnalyticsGame::LevelStart(1, 1);
  ASSERT_EQ(recorder.Events().size(), 2u);
  EXPECT_NE(recorder.Events()[0].event.EventParams, recorder.Events()[1].event.EventParams);
  EXPECT_EQ(recorder.Events()[0].event.TryGetParam<int32_t>(EventParam::SequenceId), 0);
  EXPECT_EQ(recorder.Events()[1].event.TryGetParam<int32_t>(EventParam::SequenceId), 1);
}

// Tries each of the nine senders against a subscriber that throws, then lets one send succeed to
// see which number it gets.
TEST_F(EventSendersTest, AFailedSendGoesToTheExceptionChannelAndNeverToTheCaller) {
  const std::pair<const char*, std::function<void()>> senders[] = {
      {"LevelStart", [] { VexoAnalyticsGame::LevelStart(1, 1); }},
      {"LevelComplete", [] { VexoAnalyticsGame::LevelComplete(1, 1); }},
      {"LevelFail", [] { VexoAnalyticsGame::LevelFail(1, 1); }},
      {"LevelRestart", [] { VexoAnalyticsGame::LevelRestart(1, 1); }},
      {"DebugEvent", [] { VexoAnalyticsLogEvents::DebugEvent("d"); }},
      {"ErrorEvent", [] { VexoAnalyticsLogEvents::ErrorEvent(VexoAnalyticsLogEventType::Error, "e"); }},
      {"FunnelEvent", [] { CustomEvents::FunnelEvent(1); }},
      {"PredictionResult", [] { CustomEvents::PredictionResult("m", "v", nullptr, nullptr); }},
      {"AbCohort", [] { CustomEvents::AbCohort("x", "y"); }},
  };
  // The subscriber reads this flag by reference, so the test can stop the failures without
  // unsubscribing it.
  bool failing = true;
  auto breaking = VexoEventDelegate::From([&](VexoGameEvent) {
    if (failing) throw std::runtime_error("provider broke");
  });
  VexoAnalytics::OnLogEvent += breaking;
  for (const auto& [name, send] : senders) {
    SCOPED_TRACE(name);
    // Without this, the message left by the previous sender would satisfy the check below.
    LogCapture().Clear();
    EXPECT_NO_THROW(send());
    EXPECT_TRUE(LogCapture().Contains(engine::LogType::Exception, "provider broke"));
  }
  EXPECT_EQ(VexoAnalytics::SequenceIndex(), 0) << "no failed event counts as sent";
  failing = false;
  VexoAnalyticsGame::LevelStart(2, 1);
  // The nine failed sends used up no number, so the first successful one gets 0. It is read with
  // back() because the recorder also holds events from the failed sends.
  EXPECT_EQ(recorder.Events().back().event.TryGetParam<int32_t>(EventParam::SequenceId), 0);
  VexoAnalytics::OnLogEvent -= breaking;
}

}  // namespace
}  // namespace vexo
