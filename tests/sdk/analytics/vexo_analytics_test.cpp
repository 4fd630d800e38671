/*
 * Checks how VexoAnalytics::LogEvent carries a record to its subscribers. It adds the stamps
 * timeInApp, timestamp and sequenceId to the record's map, calls the OnLogEvent handlers in order
 * of subscription, and then advances the sequence index. An exception at any of these steps goes
 * to the caller and leaves the index where it was. The index and the handler list are static
 * state, so tests that expect number 0 need a fresh start, and handlers that refer to locals have
 * to be removed before those locals go away.
 */
#include "sdk/analytics/vexo_analytics.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <thread>

#include "engine/assets/player_prefs.hpp"
#include "sdk/analytics/vexo_analytics_application.hpp"
#include "tests/sdk/analytics/analytics_recorder.hpp"

namespace vexo {
namespace {

using testing::AnalyticsFixture;
using testing::AnalyticsRecorder;

class VexoAnalyticsTest : public AnalyticsFixture {
 protected:
  // The record has no map until someone calls Params(), so separate heartbeats share nothing and
  // can be logged one after another.
  static VexoGameEvent Heartbeat() {
    VexoGameEvent e;
    e.VexoAnalyticsEventType = VexoAnalyticsEventType::Heartbeat;
    return e;
  }
  // The application singleton with a total of `seconds` in the app.
  void SetTimeInApp(float seconds) {
    // The stored total is written before the application object is set up, so the object finds it
    // whenever it loads.
    engine::PlayerPrefs::SetFloat(VexoAnalyticsApplication::TimeInAppKey, seconds);
    VexoSingleton<VexoAnalyticsApplication>::InstantiateSingleton(true);
  }
};

// LogEvent takes the record by value. With no map to share, the new map belongs to the copy, so
// the caller's pointer stays null and the same record could be logged again.
TEST_F(VexoAnalyticsTest, AnEventWithoutAMapGetsExactlyTheThreeStamps) {
  AnalyticsRecorder recorder;
  VexoGameEvent e = Heartbeat();
  VexoAnalytics::LogEvent(e);
  EXPECT_EQ(e.EventParams, nullptr) << "the caller's record is not changed";
  ASSERT_EQ(recorder.Events().size(), 1u);
  const auto& got = recorder.Events()[0];
  EXPECT_EQ(got.event.VexoAnalyticsEventType, VexoAnalyticsEventType::Heartbeat);
  EXPECT_EQ(got.Keys(), (std::vector<std::string>{"timeInApp", "timestamp", "sequenceId"}));
  // Time and timestamp are sent as text, while the sequence id is a 32-bit integer; reading one as
  // the other kind would throw.
  EXPECT_EQ(got.event.TryGetParam<std::string>("timeInApp"), "0");
  EXPECT_EQ(got.event.TryGetParam<std::string>("timestamp"), "03/07/2026 14:05:09");
  EXPECT_EQ(got.event.TryGetParam<int32_t>("sequenceId"), 0);
  // The event carries 0 and the counter then reads 1: it holds the number of the next event, not
  // of the last one.
  EXPECT_EQ(VexoAnalytics::SequenceIndex(), 1);
}

// When the sender has already made a map, copying the record copies the pointer, so the stamps
// show up in the caller's map too: one mission key plus three stamps makes 4. Sender keys come
// first because insertion order is kept.
TEST_F(VexoAnalyticsTest, StampsAreAddedToTheSendersSharedMap) {
  AnalyticsRecorder recorder;
  VexoGameEvent e;
  e.VexoAnalyticsEventType = VexoAnalyticsEventType::Level;
  e.Params().Add(EventParam::MissionID, std::string("3"));
  VexoAnalytics::LogEvent(e);
  EXPECT_EQ(e.EventParams->Count(), 4u) << "the map is shared with the caller";
  EXPECT_EQ(recorder.Events()[0].Keys(), (std::vector<std::string>{"missionID", "timeInApp", "timestamp", "sequenceId"}));
}

TEST_F(VexoAnalyticsTest, TimestampIsTwentyFourHourUtcWithoutAZone) {
  struct Case {
    DateTime utc;
    const char* text;
  };
  // The second case is one tick short of the next second and still prints 00:00:00, so fractions
  // are cut off, not rounded. It also shows midnight as 00, and the third shows that years below
  // 1000 are padded to four digits.
  const Case cases[] = {
      {DateTime::FromParts(2026, 3, 7, 14, 5, 9, 0, DateTimeKind::Utc), "03/07/2026 14:05:09"},
      {DateTime::FromParts(2025, 12, 31, 0, 0, 0, 9'999'999, DateTimeKind::Utc), "12/31/2025 00:00:00"},
      {DateTime::FromParts(999, 1, 2, 23, 59, 59, 0, DateTimeKind::Utc), "01/02/0999 23:59:59"},
  };
  for (const auto& c : cases) {
    SetUtcNow(c.utc);
    EXPECT_EQ(VexoAnalytics::TimestampNow(), c.text);
  }
}

TEST_F(VexoAnalyticsTest, TimeInAppStampIsRoundedHalfToEven) {
  // Ties go to the even neighbour: 12.5 gives 12 but 13.5 gives 14, and 158.5 gives 158 but 159.5
  // gives 160. The halves are exact in a float, so these are true ties; 0.4 is ordinary rounding.
  const std::pair<float, const char*> cases[] = {{12.5f, "12"}, {13.5f, "14"}, {0.4f, "0"}, {159.5f, "160"}, {158.5f, "158"}};
  for (const auto& [seconds, text] : cases) {
    SetTimeInApp(seconds);
    // Loads the total explicitly, so that each round works with the value just stored.
    VexoSingleton<VexoAnalyticsApplication>::StoredInstance()->LoadAppTime();
    // A new recorder per round makes at(0) the event of this round.
    AnalyticsRecorder recorder;
    VexoAnalytics::LogEvent(Heartbeat());
    EXPECT_EQ(recorder.Events().at(0).event.TryGetParam<std::string>("timeInApp"), text) << seconds;
  }
}

// The number is taken when the stamp is written but used up only by a completed dispatch, so the
// ids that subscribers see have no gaps.
TEST_F(VexoAnalyticsTest, SequenceCountsDispatchedEventsOnly) {
  AnalyticsRecorder recorder;
  VexoAnalytics::LogEvent(Heartbeat());
  VexoAnalytics::LogEvent(Heartbeat());

  VexoGameEvent once = Heartbeat();
  // Creating the map up front makes it shared with LogEvent's copy, so the stamps stay in this
  // record. Without this call the second send would get a new map and succeed.
  once.Params();
  VexoAnalytics::LogEvent(once);
  ASSERT_EQ(recorder.Events().size(), 3u);
  EXPECT_THROW(VexoAnalytics::LogEvent(once), DuplicateKeyError) << "a record logged twice";
  VexoGameEvent shared(once);
  EXPECT_THROW(VexoAnalytics::LogEvent(shared), DuplicateKeyError) << "a copy sharing its map";
  EXPECT_EQ(recorder.Events().size(), 3u) << "nothing is dispatched for a failed stamp";

  VexoAnalytics::LogEvent(Heartbeat());
  ASSERT_EQ(recorder.Events().size(), 4u);
  std::vector<int32_t> ids;
  for (const auto& e : recorder.Events()) ids.push_back(e.event.TryGetParam<int32_t>("sequenceId"));
  // The two refused sends between the third and fourth events leave no hole: the last heartbeat
  // gets 3.
  EXPECT_EQ(ids, (std::vector<int32_t>{0, 1, 2, 3}));
}

// Stamps are added one by one as timeInApp, timestamp, sequenceId, with no rollback. A clash on
// the last one leaves the first two in the sender's map, so that record fails again at timeInApp
// if it is sent once more.
TEST_F(VexoAnalyticsTest, DuplicateStampFailsAtThatStampKeepingTheEarlierOnes) {
  AnalyticsRecorder recorder;
  VexoGameEvent e = Heartbeat();
  e.Params().Add(EventParam::SequenceId, int32_t{99});
  EXPECT_THROW(VexoAnalytics::LogEvent(e), DuplicateKeyError);
  EXPECT_TRUE(e.EventParams->ContainsKey("timeInApp"));
  EXPECT_TRUE(e.EventParams->ContainsKey("timestamp"));
  // The sender's own 99 survives, since a refused Add does not overwrite.
  EXPECT_EQ(e.TryGetParam<int32_t>("sequenceId"), 99);
  EXPECT_TRUE(recorder.Events().empty());
  EXPECT_EQ(VexoAnalytics::SequenceIndex(), 0);

  VexoGameEvent early = Heartbeat();
  early.Params().Add(EventParam::TimeInApp, std::string("5"));
  EXPECT_THROW(VexoAnalytics::LogEvent(early), DuplicateKeyError);
  EXPECT_EQ(early.EventParams->Count(), 1u) << "the first stamp failed: nothing was added";
}

// Having nobody to deliver to is not an error. The map is made beforehand so that the stamps can
// be seen from outside.
TEST_F(VexoAnalyticsTest, WithoutSubscribersTheEventIsStampedAndCounted) {
  VexoGameEvent e = Heartbeat();
  e.Params();
  VexoAnalytics::LogEvent(e);
  EXPECT_EQ(e.EventParams->Count(), 3u);
  EXPECT_EQ(VexoAnalytics::SequenceIndex(), 1);
}

// Handlers run one after another on the caller's thread, so one that throws keeps later ones from
// seeing the event, while earlier ones have already handled it.
TEST_F(VexoAnalyticsTest, SubscribersRunInOrderAndAFailureStopsTheRest) {
  std::vector<std::string> calls;
  bool fail = true;
  auto first = VexoEventDelegate::From([&](VexoGameEvent) { calls.push_back("first"); });
  auto failing = VexoEventDelegate::From([&](VexoGameEvent) {
    calls.push_back("failing");
    if (fail) throw std::runtime_error("provider broke");
  });
  auto last = VexoEventDelegate::From([&](VexoGameEvent) { calls.push_back("last"); });
  VexoAnalytics::OnLogEvent += first;
  VexoAnalytics::OnLogEvent += failing;
  VexoAnalytics::OnLogEvent += last;

  EXPECT_THROW(VexoAnalytics::LogEvent(Heartbeat()), std::runtime_error);
  EXPECT_EQ(calls, (std::vector<std::string>{"first", "failing"}));
  // The event reached the first handler but was not counted, so the next event carries the same
  // id, 0.
  EXPECT_EQ(VexoAnalytics::SequenceIndex(), 0);

  fail = false;
  calls.clear();
  VexoAnalytics::OnLogEvent -= failing;
  VexoAnalytics::OnLogEvent -= failing;  // not subscribed any more: nothing happens
  VexoAnalytics::LogEvent(Heartbeat());
  EXPECT_EQ(calls, (std::vector<std::string>{"first", "last"}));
  VexoAnalytics::OnLogEvent -= first;
  VexoAnalytics::OnLogEvent -= last;
  EXPECT_FALSE(VexoAnalytics::OnLogEvent.HasSubscribers());
}

void CountingHandler(VexoGameEvent /*e*/);
int countingCalls = 0;
void CountingHandler(VexoGameEvent /*e*/) { ++countingCalls; }

// Two instances with the same method let the next test tell delegates apart by their target
// object.
struct Listener {
  int calls = 0;
  void Handle(VexoGameEvent /*e*/) { ++calls; }
};

// A delegate is equal to another when both function and target match, so a bound method can be
// unsubscribed with a newly built delegate. The caller need not keep the one it subscribed with.
TEST_F(VexoAnalyticsTest, SubscribersAreIdentifiedByFunctionAndTarget) {
  countingCalls = 0;  // the handler is a plain function: its count lives as long as the process
  Listener a, b;
  VexoAnalytics::OnLogEvent.Subscribe(&CountingHandler);
  VexoAnalytics::OnLogEvent.Subscribe(VexoEventDelegate::Bind(&a, &Listener::Handle));
  VexoAnalytics::OnLogEvent.Subscribe(VexoEventDelegate::Bind(&b, &Listener::Handle));
  VexoAnalytics::OnLogEvent.Unsubscribe(VexoEventDelegate::Bind(&a, &Listener::Handle));  // a fresh, equal delegate
  VexoAnalytics::OnLogEvent.Unsubscribe(VexoEventDelegate::From([](VexoGameEvent) {}));   // never subscribed
  VexoAnalytics::LogEvent(Heartbeat());
  // Removing a's delegate leaves b's in place although both use the same method.
  EXPECT_EQ(a.calls, 0);
  EXPECT_EQ(b.calls, 1);
  EXPECT_EQ(countingCalls, 1);
  VexoAnalytics::OnLogEvent.Unsubscribe(&CountingHandler);
  VexoAnalytics::LogEvent(Heartbeat());
  EXPECT_EQ(countingCalls, 1);
}

// Dispatch works on the list as it was at the start, so a handler may change the subscriptions
// while it runs; the change counts from the next event. That gives first and second for event one,
// and first alone for event two.
TEST_F(VexoAnalyticsTest, ASubscriberRemovedDuringADispatchStillGetsThatEvent) {
  std::vector<std::string> calls;
  // Declared before the handler that removes it, because that lambda captures this variable by
  // reference.
  VexoEventDelegate second = VexoEventDelegate::From([&](VexoGameEvent) { calls.push_back("second"); });
  VexoEventDelegate first = VexoEventDelegate::From([&](VexoGameEvent) {
    calls.push_back("first");
    VexoAnalytics::OnLogEvent.Unsubscribe(second);
  });
  VexoAnalytics::OnLogEvent += first;
  VexoAnalytics::OnLogEvent += second;
  VexoAnalytics::LogEvent(Heartbeat());
  VexoAnalytics::LogEvent(Heartbeat());
  EXPECT_EQ(calls, (std::vector<std::string>{"first", "second", "first"}));
  VexoAnalytics::OnLogEvent -= first;
}

// Subscribing, unsubscribing and dispatching overlap here, so a list update that overwrote another
// thread's change would show up as a wrong final count.
TEST_F(VexoAnalyticsTest, SubscribingFromManyThreadsLosesNoSubscriber) {
  constexpr int kThreads = 8;
  constexpr int kPerThread = 200;
  std::atomic<int> calls{0};
  std::vector<std::vector<VexoEventDelegate>> delegates(kThreads);
  for (auto& list : delegates)
    for (int i = 0; i < kPerThread; ++i) list.push_back(VexoEventDelegate::From([&](VexoGameEvent) { ++calls; }));
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t)
    threads.emplace_back([&, t] {
      for (auto& d : delegates[static_cast<size_t>(t)]) VexoAnalytics::OnLogEvent.Subscribe(d);
      // Steps by two, so each thread removes the even-numbered half of its own 200 delegates and
      // leaves 100; eight threads leave 800.
      for (int i = 0; i < kPerThread; i += 2) VexoAnalytics::OnLogEvent.Unsubscribe(delegates[static_cast<size_t>(t)][static_cast<size_t>(i)]);
    });
  for (int i = 0; i < 20; ++i) VexoAnalytics::LogEvent(Heartbeat());  // dispatches while the list changes
  // Joining first matters: the count is exact only after the last thread has finished changing the
  // list.
  for (auto& th : threads) th.join();
  EXPECT_EQ(VexoAnalytics::OnLogEvent.Count(), static_cast<size_t>(kThreads * kPerThread / 2));
  // The overlapping dispatches called an unpredictable number of handlers, so the count starts
  // again for one dispatch over the settled list.
  calls = 0;
  VexoAnalytics::LogEvent(Heartbeat());
  EXPECT_EQ(calls.load(), kThreads * kPerThread / 2);
  // The remaining handlers hold a reference to the local counter, so they are dropped before it
  // goes out of scope.
  VexoAnalytics::OnLogEvent.Clear();
}

// Quitting stores the running total, and later events fall back on it: 41 seconds loaded plus 2
// stepped gives "43", not "0".
TEST_F(VexoAnalyticsTest, AfterQuitEventsCarryTheTimeSavedAtQuit) {
  SetTimeInApp(41.0f);
  StepSeconds(2.0);
  GetWorld().Quit();
  AnalyticsRecorder recorder;
  VexoAnalytics::LogEvent(Heartbeat());
  ASSERT_EQ(recorder.Events().size(), 1u);
  EXPECT_EQ(recorder.Events()[0].event.TryGetParam<std::string>("timeInApp"), "43");
  EXPECT_EQ(LogCapture().Count(engine::LogType::Warning), 0u) << "LogEvent writes nothing to the log";
}

}  // namespace
}  // namespace vexo
