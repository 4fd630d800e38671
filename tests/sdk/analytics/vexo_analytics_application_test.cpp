/*
 * Drives the application analytics singleton through start-up, heartbeats, pause, resume and quit
 * in a world stepped by hand. Most tests create the singleton, advance time, and then read the
 * outcome from a recorder of sent events, the log or PlayerPrefs. Initialize starts the providers,
 * sends the start event and subscribes the handler through which other events postpone the
 * heartbeat. The play time total travels through PlayerPrefs: activation loads it, while pause,
 * quit and deactivation save it. A test that needs a stored total must therefore write it before
 * creating the singleton.
 */
#include "sdk/analytics/vexo_analytics_application.hpp"

#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/assets/player_prefs.hpp"
#include "tests/sdk/analytics/analytics_recorder.hpp"

namespace vexo {
namespace {

using App = VexoAnalyticsApplication;
using testing::AnalyticsFixture;
using testing::AnalyticsRecorder;

class VexoAnalyticsApplicationTest : public AnalyticsFixture {
 protected:
  // Creating the object also activates it, and that is when the stored total is loaded. The
  // reference comes from StoredInstance, which must be set by the time InstantiateSingleton
  // returns.
  App& Create() {
    VexoSingleton<App>::InstantiateSingleton(true);
    return *VexoSingleton<App>::StoredInstance();
  }
  // The fallback of -1 keeps a total that was never saved apart from a saved 0.
  static int StoredTotal() { return engine::PlayerPrefs::GetInt(App::TimeInAppKey, -1); }
  // Sends an ordinary event that is neither a heartbeat nor an application event. It goes through
  // LogEvent, so it reaches the subscribers as a game event would.
  static void SendLevelEvent() {
    VexoGameEvent e;
    e.VexoAnalyticsEventType = VexoAnalyticsEventType::Level;
    e.EventType = VexoAnalyticsGameEventType::Start;
    e.Params().Add(EventParam::MissionID, std::string("1"));
    VexoAnalytics::LogEvent(e);
  }
};

// A provider that records its calls into a shared journal and can fail on Initialize.
class FakeProvider : public IAnalyticsProvider {
 public:
  // The journal is held by reference and must outlive any call to Initialize or Handle.
  FakeProvider(std::string name, engine::testing::Journal& journal, bool fail = false)
      : _name(std::move(name)), _journal(journal), _fail(fail) {
    // Providers subscribe when they are constructed.
    VexoAnalytics::OnLogEvent.Subscribe(VexoEventDelegate::Bind(this, &FakeProvider::Handle));
  }
  // Builds a second delegate for the same object and method. Removal works because delegates are
  // matched by target, not by being the same instance.
  ~FakeProvider() override { VexoAnalytics::OnLogEvent.Unsubscribe(VexoEventDelegate::Bind(this, &FakeProvider::Handle)); }
  void Initialize(bool consent, engine::Component* root) override {
    // The line is written before the failure below, so a provider that fails still leaves proof
    // that it was called. Root shows as "app" only when it is the singleton itself.
    _journal.Add(_name + " init consent=" + (consent ? "1" : "0") + " root=" + (root == App::StoredInstance() ? "app" : "other"));
    if (_fail) throw std::runtime_error(_name + " could not start");
  }
  void Handle(VexoGameEvent e) {
    _journal.Add(_name + " event " + std::to_string(static_cast<int>(e.VexoAnalyticsEventType)));
  }

 private:
  std::string _name;
  engine::testing::Journal& _journal;
  bool _fail;
};

// Provider a throws while starting, yet b must still be started and the start event must still go
// out. The journal fixes the order: both init lines come before any event line.
TEST_F(VexoAnalyticsApplicationTest, InitializeStartsProvidersInOrderSkippingFailuresThenSendsStart) {
  Create();
  engine::testing::Journal journal;
  // Although a fails to start, it subscribed in its constructor and so still receives the start
  // event. It also stays in the provider list, which is why the size below is 2.
  auto a = std::make_shared<FakeProvider>("a", journal, true);
  auto b = std::make_shared<FakeProvider>("b", journal);
  // Subscribed before Initialize, since the start event is sent inside that call and a later
  // recorder would miss it. This makes it the third of the four subscribers counted at the end,
  // after a and b.
  AnalyticsRecorder recorder;
  App::Initialize(true, {a, b});
  EXPECT_EQ(journal.lines, (std::vector<std::string>{"a init consent=1 root=app", "b init consent=1 root=app",
                                                      "a event 1", "b event 1"}));
  EXPECT_TRUE(LogCapture().Contains(engine::LogType::Exception, "a could not start"));
  ASSERT_EQ(recorder.Events().size(), 1u);
  const auto& start = recorder.Events()[0];
  EXPECT_EQ(start.event.VexoAnalyticsEventType, VexoAnalyticsEventType::Application);
  EXPECT_EQ(start.event.VexoAnalyticsApplicationEventType, App::EventType::Started);
  EXPECT_EQ(start.event.EventType, VexoAnalyticsGameEventType::Undefined);
  EXPECT_EQ(start.params.size(), 3u) << "an empty map and the three stamps";
  EXPECT_EQ(App::AnalyticsProviders().size(), 2u);
  // The singleton's handler comes after the providers and after subscribers already present.
  EXPECT_EQ(VexoAnalytics::OnLogEvent.Count(), 4u);
}

// No providers are passed, so the exception can come only from the subscriber to the start event.
// Initialize has to log it and return.
TEST_F(VexoAnalyticsApplicationTest, AFailingStartEventDoesNotReachTheCaller) {
  Create();
  auto breaking = VexoEventDelegate::From([](VexoGameEvent) { throw std::runtime_error("subscriber broke"); });
  VexoAnalytics::OnLogEvent += breaking;
  EXPECT_NO_THROW(App::Initialize(true, {}));
  EXPECT_TRUE(LogCapture().Contains(engine::LogType::Exception, "subscriber broke"));
  VexoAnalytics::OnLogEvent -= breaking;
}

// Six events 30 seconds apart cover 180 seconds without a heartbeat, because each one restarts the
// 60 second wait. This needs Initialize, which subscribes the singleton to events.
TEST_F(VexoAnalyticsApplicationTest, EventsEveryThirtySecondsKeepTheHeartbeatAway) {
  Create();
  App::Initialize(true, {});
  AnalyticsRecorder recorder;
  for (int i = 0; i < 6; ++i) {
    StepSeconds(30.0);
    SendLevelEvent();
  }
  EXPECT_EQ(recorder.Count(VexoAnalyticsEventType::Heartbeat), 0u);

  const double lastEvent = engine::Time::CurrentTime();
  StepSeconds(59.0);
  EXPECT_EQ(recorder.Count(VexoAnalyticsEventType::Heartbeat), 0u);
  // 59 + 2 = 61 seconds after the last event, so exactly one heartbeat has come due. It is sent on
  // a frame, hence the small tolerance around 60 below.
  StepSeconds(2.0);
  auto beats = recorder.OfType(VexoAnalyticsEventType::Heartbeat);
  ASSERT_EQ(beats.size(), 1u);
  EXPECT_NEAR(beats[0].gameTime - lastEvent, 60.0, 0.05);
  EXPECT_EQ(beats[0].Keys(), (std::vector<std::string>{"timeInApp", "timestamp", "sequenceId"}));
  // Now 181 seconds after the last event, which gives heartbeats at about 60, 120 and 180 seconds.
  StepSeconds(120.0);
  beats = recorder.OfType(VexoAnalyticsEventType::Heartbeat);
  ASSERT_EQ(beats.size(), 3u) << "then one every further 60 seconds";
  EXPECT_NEAR(beats[2].gameTime - beats[1].gameTime, 60.0, 0.05);
}

// The wait starts with creation and does not depend on Initialize. The level event at 30 seconds
// goes unnoticed, so the first heartbeat comes at 60 and not at 90, and the second at 120.
TEST_F(VexoAnalyticsApplicationTest, WithoutInitializeHeartbeatsStillComeEveryMinute) {
  Create();
  AnalyticsRecorder recorder;
  StepSeconds(30.0);
  SendLevelEvent();  // not subscribed: does not push the heartbeat back
  StepSeconds(31.0);
  EXPECT_EQ(recorder.Count(VexoAnalyticsEventType::Heartbeat), 1u);
  StepSeconds(60.0);
  EXPECT_EQ(recorder.Count(VexoAnalyticsEventType::Heartbeat), 2u);
  EXPECT_EQ(recorder.Count(VexoAnalyticsEventType::Application), 0u) << "no start event without Initialize";
}

// Uses the manager directly, without the singleton, so that the test decides on which frame the
// check is made. After 239 frames 59.75 seconds have passed and nothing is due; frame 240 reaches
// 60, and an equal time must already count.
TEST_F(VexoAnalyticsApplicationTest, AHeartbeatIsDueAtExactlyAMinute) {
  dt = 0.25f;  // exact in binary: 240 frames are 60 s to the bit
  AnalyticsRecorder recorder;
  VexoAnalyticsHeartbeatManager heartbeat;
  Step(239);
  heartbeat.CheckForHeartbeat();
  EXPECT_EQ(recorder.Count(VexoAnalyticsEventType::Heartbeat), 0u);
  Step();
  heartbeat.CheckForHeartbeat();
  EXPECT_EQ(recorder.Count(VexoAnalyticsEventType::Heartbeat), 1u);
}

// Play time and heartbeat both follow scaled game time. At scale 0 the 200 seconds add nothing,
// which is why the total is compared for exact equality.
TEST_F(VexoAnalyticsApplicationTest, AtTimeScaleZeroNeitherTimeNorHeartbeatAdvances) {
  App& app = Create();
  AnalyticsRecorder recorder;
  StepSeconds(10.0);
  const double before = app.TimeInApp();
  engine::Time::SetTimeScale(0);
  StepSeconds(200.0);
  EXPECT_EQ(app.TimeInApp(), before);
  EXPECT_EQ(recorder.Count(VexoAnalyticsEventType::Heartbeat), 0u);
  engine::Time::SetTimeScale(2);
  StepSeconds(25.5);  // 51 seconds of game time: 61 since creation
  EXPECT_EQ(recorder.Count(VexoAnalyticsEventType::Heartbeat), 1u);
  EXPECT_NEAR(app.TimeInApp(), 61.0, 0.05);
}

// Without the restart, 50 + 50 = 100 seconds would already have brought a heartbeat. Counted from
// the resume, the second step reaches 50 and the last one 61.
TEST_F(VexoAnalyticsApplicationTest, ResumeRestartsTheHeartbeatWait) {
  Create();
  AnalyticsRecorder recorder;
  int resumed = 0, paused = 0;
  auto onResume = VexoDelegate<>::From([&] { ++resumed; });
  auto onPause = VexoDelegate<>::From([&] { ++paused; });
  App::OnApplicationResumeEvent += onResume;
  App::OnApplicationPauseEvent += onPause;
  StepSeconds(50.0);
  GetWorld().AppPause(true);
  GetWorld().AppPause(false);
  StepSeconds(50.0);
  EXPECT_EQ(recorder.Count(VexoAnalyticsEventType::Heartbeat), 0u);
  StepSeconds(11.0);
  EXPECT_EQ(recorder.Count(VexoAnalyticsEventType::Heartbeat), 1u);
  EXPECT_EQ(paused, 1);
  EXPECT_EQ(resumed, 1);
}

// A failed heartbeat must not count as sent: the wait stays elapsed, so the next frame tries
// again. The second attempt succeeds and restarts the wait, which is why no third one follows.
TEST_F(VexoAnalyticsApplicationTest, AFailingHeartbeatIsTriedAgainNextFrame) {
  Create();
  int attempts = 0;
  auto failing = VexoEventDelegate::From([&](VexoGameEvent) {
    if (++attempts == 1) throw std::runtime_error("no network");
  });
  VexoAnalytics::OnLogEvent += failing;
  StepSeconds(60.1);
  EXPECT_EQ(attempts, 2) << "the failed one, then the retry on the next late update";
  EXPECT_TRUE(LogCapture().Contains(engine::LogType::Exception, "no network"));
  VexoAnalytics::OnLogEvent -= failing;
}

// Follows one total through a session: 100 loaded, 100 + 59.5 = 159.5 at the pause, and 169.5 at
// quit, which is stored as 170. Saving happens at these moments and not on every frame.
TEST_F(VexoAnalyticsApplicationTest, TimeInAppIsRestoredOnActivationAndSavedOnPauseAndQuit) {
  dt = 0.25f;  // exact in binary, so that 59.5 seconds add up to exactly 59.5
  engine::PlayerPrefs::SetInt(App::TimeInAppKey, 100);
  App& app = Create();
  EXPECT_EQ(app.GetTotalTimeInApp(), 100);
  StepSeconds(59.5);
  EXPECT_EQ(StoredTotal(), 100) << "nothing is saved while playing";
  GetWorld().AppPause(true);
  EXPECT_EQ(StoredTotal(), 160) << "159.5 rounds to the even 160";
  GetWorld().AppPause(false);
  StepSeconds(10.0);
  GetWorld().Quit();
  EXPECT_EQ(StoredTotal(), 170);
}

// Deactivation stores 7 + 3 = 10. The total is then changed in the preferences while the object is
// inactive, and activation must replace the one in memory, giving 500 and not 510.
TEST_F(VexoAnalyticsApplicationTest, DeactivationSavesAndReactivationReloads) {
  engine::PlayerPrefs::SetInt(App::TimeInAppKey, 7);
  App& app = Create();
  StepSeconds(3.0);
  app.GetGameObject().SetActive(false);
  EXPECT_EQ(StoredTotal(), 10);
  engine::PlayerPrefs::SetInt(App::TimeInAppKey, 500);
  app.GetGameObject().SetActive(true);
  EXPECT_EQ(app.GetTotalTimeInApp(), 500);
}

TEST_F(VexoAnalyticsApplicationTest, TimeInAppKeepsGrowingAfterDaysOfPlay) {
  engine::PlayerPrefs::SetInt(App::TimeInAppKey, 600'000);  // about a week
  App& app = Create();
  StepSeconds(10.0);
  EXPECT_EQ(app.GetTotalTimeInApp(), 600'010);
}

// The key may hold a float instead of an integer. 42.75 is exact in binary, so it must load with
// its fraction, and saving then rounds it to 43.
TEST_F(VexoAnalyticsApplicationTest, AStoredFloatTotalIsRead) {
  engine::PlayerPrefs::SetFloat(App::TimeInAppKey, 42.75f);
  App& app = Create();
  EXPECT_DOUBLE_EQ(app.TimeInApp(), 42.75);
  app.SaveAppTime();
  EXPECT_EQ(StoredTotal(), 43) << "written back as whole seconds";
}

}  // namespace
}  // namespace vexo
