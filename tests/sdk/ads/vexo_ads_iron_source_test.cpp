// The interstitial pacer: the one fetch after start and sign-in, the countdown on the remote cooldown
// in scaled time, the player's steering, the push-back after a rewarded video, the loads, the log
// lines, and its subscriptions over activation and destruction.
#include "sdk/ads/vexo_ads_iron_source.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/core/time.hpp"
#include "sdk/boot/vexo_loader.hpp"
#include "sdk/foundation/vexo_root_for_singletons.hpp"
#include "tests/sdk/ads/ads_fixture.hpp"
#include "tests/support/engine_fixture.hpp"

namespace vexo {
namespace {

using nlohmann::json;
using platform::IronSourceBackend;
using platform::RemoteConfigBackend;

// Tests change `services` first and then call Create(), which applies the settings and only then
// makes the pacer, so its start-up already sees them. UntilFetched() comes next, since the
// cooldown is unknown until the first fetch is answered.
class VexoAdsIronSourceTest : public engine::testing::EngineFixture {
 protected:
  void TearDown() override {
    // PlayerIsMoving is static and would carry over into the next test. Some tests store a lambda
    // that refers to a local variable, so it is emptied before the base fixture tears the world
    // down.
    VexoAdsIronSource::PlayerIsMoving = {};
    EngineFixture::TearDown();
  }
  // The pacer under the singleton root, with the services configured and `cooldown` on the server.
  VexoAdsIronSource& Create(json cooldown = 30) {
    // A null cooldown leaves the key out altogether, which is how a server without the value is
    // simulated; 0 is stored as a real value.
    if (!cooldown.is_null()) services.remote.values[VexoAdsIronSource::kCooldownKey] = cooldown;
    services.Apply();
    VexoSingleton<VexoAdsIronSource>::InstantiateSingleton(true);
    return *VexoAdsIronSource::StoredInstance();
  }
  // Runs frames until the pacer's fetch has been requested (and, with no delay, answered).
  void UntilFetched() {
    // The loop gives up after 100 frames and leaves the verdict to the assertion. A failed ASSERT
    // in a helper returns from the helper only, so the calling test carries on.
    for (int i = 0; i < 100 && RemoteConfigBackend::Get().Requests().empty(); ++i) Step();
    ASSERT_EQ(RemoteConfigBackend::Get().Requests().size(), 1u);
  }
  // Another fetch of the application configuration (not the pacer's), with the server now holding `values`.
  void FetchAgain(json values) {
    RemoteConfigBackend::Get().Configure([&] {
      // Only the copy gets the new values; `services.remote` keeps what Create() put there, so a
      // test can pass the same values again. With a delay of 0 the answer is there when the call
      // returns, and callers check the pacer without running a frame.
      auto s = services.remote;
      s.values = std::move(values);
      return s;
    }());
    RemoteConfigBackend::Get().FetchConfigsAsync(json::object(), json::object());
  }
  // Both counters count calls, not successes: a load that fails still raises Loads() by one.
  int Shows() const { return IronSourceBackend::Get().CallCount("ShowInterstitial"); }
  int Loads() const { return IronSourceBackend::Get().CallCount("LoadInterstitial"); }

  testing::AdsServices services;
};

TEST_F(VexoAdsIronSourceTest, FetchesOnceAfterTheServicesStartAndTheAnonymousSignIn) {
  Create();
  auto& auth = platform::AuthenticationBackend::Get();
  auto& remote = RemoteConfigBackend::Get();
  for (int i = 0; i < 100 && remote.Requests().empty(); ++i) {
    // This is checked before each frame, so being signed in while the services are not yet
    // initialized would fail on the very frame it happened.
    EXPECT_FALSE(auth.IsSignedIn() && platform::OnlineServices::Get().State() != platform::ServicesState::Initialized);
    Step();
  }
  ASSERT_EQ(remote.Requests().size(), 1u);
  EXPECT_TRUE(auth.IsSignedIn());
  EXPECT_EQ(auth.SignInCalls(), 1);
  EXPECT_EQ(remote.Requests()[0].userAttributes, json::object());
  EXPECT_EQ(remote.Requests()[0].appAttributes, json::object());

  auto& go = VexoAdsIronSource::StoredInstance()->GetGameObject();
  // Switching the object off and on must not run the start-up again: 100 frames later there is
  // still one request and one services start.
  go.SetActive(false);
  go.SetActive(true);
  Step(100);
  EXPECT_EQ(remote.Requests().size(), 1u);
  EXPECT_EQ(platform::OnlineServices::Get().InitializeCalls(), 1);
}

// The test signs in before the pacer exists, so the one counted sign-in is its own. A second one
// would mean that the pacer ignored the existing session.
TEST_F(VexoAdsIronSourceTest, DoesNotSignInAgainWhenSomeoneIsSignedIn) {
  services.Apply();
  auto start = platform::OnlineServices::Get().InitializeAsync();
  while (!start->IsDone()) Step();
  auto signIn = platform::AuthenticationBackend::Get().SignInAnonymouslyAsync();
  while (!signIn->IsDone()) Step();
  Create();
  UntilFetched();
  EXPECT_EQ(platform::AuthenticationBackend::Get().SignInCalls(), 1);
  EXPECT_EQ(VexoAdsIronSource::StoredInstance()->CooldownAdsShow(), 30);
}

// A failure of the services start or the sign-in ends the start-up: logged, no fetch, pacing off.
class VexoAdsIronSourceStartFailureTest : public VexoAdsIronSourceTest,
                                          public ::testing::WithParamInterface<bool /*sign-in fails*/> {};

TEST_P(VexoAdsIronSourceStartFailureTest, EndsTheStartUpAndPacingStaysOff) {
  const bool signInFails = GetParam();
  // Exactly one of the two steps fails per case, and it has to be chosen before Create() applies
  // the settings.
  if (signInFails) services.authentication.fail = true;
  else services.online.fail = true;
  auto& pacer = Create();
  Step(50);
  EXPECT_TRUE(LogCapture().Contains(engine::LogType::Exception, signInFails ? "anonymous sign-in was refused"
                                                                            : "online services could not be reached"));
  EXPECT_TRUE(RemoteConfigBackend::Get().Requests().empty());
  // The fetch subscription belongs to the part of the start-up that is not reached, so no handler
  // may be left behind. Loads stay at 0 as well, because the first load follows a fetch.
  EXPECT_EQ(RemoteConfigBackend::Get().FetchCompleted.Count(), 0u);
  EXPECT_FALSE(pacer.ListensToFetches());
  EXPECT_EQ(pacer.CooldownAdsShow(), 0);
  EXPECT_EQ(Loads(), 0);
}

INSTANTIATE_TEST_SUITE_P(ServicesOrSignIn, VexoAdsIronSourceStartFailureTest, ::testing::Bool(),
                         [](const auto& p) { return p.param ? "SignIn" : "Services"; });

TEST_F(VexoAdsIronSourceTest, ShowsOnTheFirstFrameTheCooldownHasRunOutAndCountsAgainFromThere) {
  auto& pacer = Create(30);
  UntilFetched();
  EXPECT_EQ(pacer.CooldownAdsShow(), 30);
  EXPECT_EQ(Loads(), 1);
  int frames = 0;
  // The limit of 2000 frames lies well above the expected 1500, so a pacer that never shows fails
  // the checks below instead of looping forever.
  while (Shows() == 0 && frames < 2000) {
    Step();
    ++frames;
  }
  EXPECT_GE(frames, 1499);  // 30 s at 0.02 s a frame
  // One frame of slack either way absorbs the rounding of 0.02, which has no exact binary form and
  // is subtracted about 1500 times.
  EXPECT_LE(frames, 1501);
  // The comparison is exact because the timer is set to the cooldown, not raised by it; the small
  // overrun below zero is not carried over.
  EXPECT_EQ(pacer.CurrentTime(), 30);  // reset on the frame of the show
  EXPECT_TRUE(IronSourceBackend::Get().IsAdShowing());
}

TEST_F(VexoAdsIronSourceTest, ACountdownAtExactlyZeroHasNotRunOutYet) {
  dt = 0.25f;  // exact in binary: 1 s is used up after four frames, to the bit
  auto& pacer = Create(1);
  UntilFetched();
  // The frames run by UntilFetched() may already have used up part of the second. This fetch sets
  // the timer back to exactly 1, so four frames give 0.75, 0.5, 0.25 and 0.
  FetchAgain({{VexoAdsIronSource::kCooldownKey, 1}});
  Step(4);
  EXPECT_EQ(pacer.CurrentTime(), 0);
  EXPECT_EQ(Shows(), 0);
  // The fifth frame takes the timer to -0.25. Only a value below zero counts as run out, so this
  // is the first frame that may show.
  Step();
  EXPECT_EQ(Shows(), 1);
}

// Steering holds back the show, not the timer: 30 s minus 50 s leaves about -20. Once the player
// stops, one frame is enough, and the timer restarts at the full 30 without making up for the 20
// s.
TEST_F(VexoAdsIronSourceTest, NothingIsShownWhileThePlayerSteersThenAtOnce) {
  bool moving = true;
  VexoAdsIronSource::PlayerIsMoving = [&] { return moving; };
  auto& pacer = Create(30);
  UntilFetched();
  StepSeconds(50);
  EXPECT_EQ(Shows(), 0);
  EXPECT_NEAR(pacer.CurrentTime(), -20, 0.1);  // the timer keeps falling
  moving = false;
  Step();
  EXPECT_EQ(Shows(), 1);
  EXPECT_EQ(pacer.CurrentTime(), 30);
}

TEST_F(VexoAdsIronSourceTest, NothingIsShownWhileNoInterstitialIsLoaded) {
  // Each load fails with this error, so the timer runs past zero, 5 - 20 = -15, with nothing to
  // show.
  services.sdk.interstitialLoadError = platform::IronSourceError{509, "No fill"};
  auto& pacer = Create(5);
  UntilFetched();
  StepSeconds(20);
  EXPECT_EQ(Shows(), 0);
  EXPECT_EQ(Loads(), 1);  // a failed load is not retried
  EXPECT_NEAR(pacer.CurrentTime(), -15, 0.1);
}

// "CooldownAdsShow" absent or 0.
class VexoAdsIronSourceNoCooldownTest : public VexoAdsIronSourceTest,
                                        public ::testing::WithParamInterface<bool /*absent*/> {};

// Zero turns pacing off instead of meaning "show at once": the timer stays at 0 for two minutes,
// yet both fetches load an interstitial. Contrast the negative cooldown, which does show.
TEST_P(VexoAdsIronSourceNoCooldownTest, NothingIsShownAndEachFetchStillLoads) {
  auto& pacer = Create(GetParam() ? json(nullptr) : json(0));
  UntilFetched();
  StepSeconds(60);
  FetchAgain(services.remote.values);
  StepSeconds(60);
  EXPECT_EQ(Shows(), 0);
  EXPECT_EQ(pacer.CurrentTime(), 0);  // not counted down
  EXPECT_EQ(Loads(), 2);
}

INSTANTIATE_TEST_SUITE_P(AbsentOrZero, VexoAdsIronSourceNoCooldownTest, ::testing::Bool(),
                         [](const auto& p) { return p.param ? "Absent" : "Zero"; });

TEST_F(VexoAdsIronSourceTest, ASecondFetchRestartsTheCountdownFromTheFullCooldownAndLoadsAgain) {
  auto& pacer = Create(30);
  UntilFetched();
  StepSeconds(10);
  EXPECT_NEAR(pacer.CurrentTime(), 20, 0.1);
  ASSERT_TRUE(IronSourceBackend::Get().IsInterstitialReady());
  FetchAgain({{VexoAdsIronSource::kCooldownKey, 45}});
  EXPECT_EQ(pacer.CooldownAdsShow(), 45);
  // The timer takes the whole new cooldown at once, 45, and not the 20 s that were left plus the
  // difference.
  EXPECT_EQ(pacer.CurrentTime(), 45);
  EXPECT_EQ(Loads(), 2);  // also while one is loaded
}

// Any cooldown other than zero keeps pacing on. At -5 the timer is below zero from the start and
// again after each reset, so only the loaded ad and the player's steering decide.
TEST_F(VexoAdsIronSourceTest, ANegativeCooldownShowsWheneverOneIsLoadedAndThePlayerStandsStill) {
  auto& pacer = Create(-5);
  UntilFetched();
  for (int i = 0; i < 3 && Shows() == 0; ++i) Step();  // as soon as the interstitial is loaded
  EXPECT_EQ(Shows(), 1);
  EXPECT_EQ(pacer.CurrentTime(), -5);  // reset to the cooldown, below zero again
  // The SDK needs this frame to open the ad before UserClose() can succeed.
  Step();  // it opens
  ASSERT_TRUE(IronSourceBackend::Get().UserClose());
  Step(2);  // closed, loaded again and shown at once
  EXPECT_EQ(Shows(), 2);
}

// A closed rewarded video: less than 10 s left gets 10 s more.
TEST_F(VexoAdsIronSourceTest, AClosedRewardedVideoPushesTheNextInterstitialBack) {
  struct Case {
    float cooldown;
    double steerSeconds;
    float before;  // about
    float after;   // about
  };
  // The 10 s are added to what is left, even below zero: 5 - 30 = -25 becomes -15, not 10. Exactly
  // 10 is not less than 10 and stays, while 10.5 s after half a second of frames has to land just
  // under 10 and so becomes 20.
  const Case cases[] = {{4, 0, 4, 14}, {12, 0, 12, 12}, {10, 0, 10, 10}, {5, 30, -25, -15}, {30, 33, -3, 7}, {10.5f, 0.5, 10, 20}};
  // Permanent steering keeps an interstitial from being shown, which would reset the timer while
  // the cases let it run below zero.
  VexoAdsIronSource::PlayerIsMoving = [] { return true; };
  auto& pacer = Create(0);
  UntilFetched();
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.cooldown) + " s, " + ::testing::PrintToString(c.steerSeconds) + " s steering");
    // Each case starts with a fetch of its own, which sets the timer to that case's cooldown and
    // wipes out what the previous case left.
    FetchAgain({{VexoAdsIronSource::kCooldownKey, c.cooldown}});
    StepSeconds(c.steerSeconds);
    EXPECT_NEAR(pacer.CurrentTime(), c.before, 0.05);
    IronSourceBackend::Get().RewardedVideoAdClosed.Invoke();
    EXPECT_NEAR(pacer.CurrentTime(), c.after, 0.05);
  }
  // The line is written once per close, also in the two cases that leave the timer unchanged.
  EXPECT_EQ(LogCapture().Count(engine::LogType::Info, "<VexoLog> Check Timer Interstitial Ads After Reward Ads "), 6u);
}

TEST_F(VexoAdsIronSourceTest, TheTimerStandsStillAtTimeScaleZeroAndAWatchedVideoPushesItBack) {
  services.sdk.rewardedVideoAutoLoad = true;
  auto& pacer = Create(4);
  UntilFetched();
  Step();
  // At scale 0 frames still run and the SDK still opens and closes its ad, but the pacer counts
  // scaled time and gets none. The push-back does not depend on time, so it arrives regardless.
  engine::Time::SetTimeScale(0);  // the rewarded-video pad pauses the game
  float before = pacer.CurrentTime();
  auto& sdk = IronSourceBackend::Get();
  ASSERT_TRUE(sdk.IsRewardedVideoAvailable());
  sdk.ShowRewardedVideo();
  StepSeconds(100);
  EXPECT_EQ(pacer.CurrentTime(), before);
  sdk.UserCompleteVideo();
  sdk.UserClose();
  Step();
  EXPECT_FLOAT_EQ(pacer.CurrentTime(), before + 10);
  engine::Time::SetTimeScale(1);
  EXPECT_EQ(Shows(), 0);
}

TEST_F(VexoAdsIronSourceTest, WritesOneEngineLogLinePerInterstitialNotificationAndLoadsAfterAClose) {
  Create();
  UntilFetched();
  auto& sdk = IronSourceBackend::Get();
  const int loadsBefore = Loads();
  // The start-up has written lines of its own, and the final comparison is with the complete list
  // of Info messages.
  LogCapture().Clear();
  sdk.InterstitialAdReady.Invoke();
  sdk.InterstitialAdLoadFailed.Invoke({509, "No fill"});
  sdk.InterstitialAdShowSucceeded.Invoke();
  sdk.InterstitialAdShowFailed.Invoke({7, "busy"});
  sdk.InterstitialAdClicked.Invoke();
  sdk.InterstitialAdOpened.Invoke();
  // None of the six notifications so far may load, not even the failed load or the failed show;
  // only the close below does.
  EXPECT_EQ(Loads(), loadsBefore);
  sdk.InterstitialAdClosed.Invoke();
  EXPECT_EQ(Loads(), loadsBefore + 1);
  // The texts are compared to the letter, including the different spacing of the two failure lines
  // ("code: 509" and "code :  7").
  EXPECT_EQ(LogCapture().Messages(engine::LogType::Info),
            (std::vector<std::string>{
                "engine-script: I got InterstitialAdReadyEvent",
                "engine-script: I got InterstitialAdLoadFailedEvent, code: 509, description : No fill",
                "engine-script: I got InterstitialAdShowSucceededEvent",
                "engine-script: I got InterstitialAdShowFailedEvent, code :  7, description : busy",
                "engine-script: I got InterstitialAdClickedEvent",
                "engine-script: I got InterstitialAdOpenedEvent",
                "engine-script: I got InterstitialAdClosedEvent",
            }));
}

TEST_F(VexoAdsIronSourceTest, PauseAndResumeAreLoggedAndForwardedToTheSdk) {
  auto& pacer = Create();
  UntilFetched();
  const float timer = pacer.CurrentTime();
  GetWorld().AppPause(true);
  EXPECT_TRUE(IronSourceBackend::Get().IsPaused());
  GetWorld().AppPause(false);
  EXPECT_FALSE(IronSourceBackend::Get().IsPaused());
  EXPECT_EQ(IronSourceBackend::Get().CallCount("OnApplicationPause"), 2);
  EXPECT_TRUE(LogCapture().Contains(engine::LogType::Info, "<VexoLog> OnAppPause = True"));
  EXPECT_TRUE(LogCapture().Contains(engine::LogType::Info, "<VexoLog> OnAppPause = False"));
  EXPECT_EQ(pacer.CurrentTime(), timer);
}

TEST_F(VexoAdsIronSourceTest, DeactivationStopsEverythingAndReactivationRenewsOnlyTheAdNotifications) {
  auto& pacer = Create(30);
  UntilFetched();
  auto& sdk = IronSourceBackend::Get();
  auto& remote = RemoteConfigBackend::Get();
  StepSeconds(10);
  const float timer = pacer.CurrentTime();
  pacer.GetGameObject().SetActive(false);
  // Deactivation has to remove the fetch handler as well as the ad handlers. About 20 s are left
  // at this point, and the timer is expected to freeze there.
  EXPECT_EQ(remote.FetchCompleted.Count(), 0u);
  EXPECT_EQ(sdk.InterstitialAdReady.Count(), 0u);
  EXPECT_EQ(sdk.RewardedVideoAdClosed.Count(), 0u);
  StepSeconds(30);
  EXPECT_EQ(pacer.CurrentTime(), timer);  // no frame updates
  EXPECT_EQ(Shows(), 0);

  pacer.GetGameObject().SetActive(true);
  EXPECT_EQ(sdk.InterstitialAdReady.Count(), 1u);  // once, not twice
  EXPECT_EQ(sdk.InterstitialAdClosed.Count(), 1u);
  EXPECT_EQ(sdk.RewardedVideoAdClosed.Count(), 1u);
  // The fetch subscription is made by the start-up, which runs only once, so reactivation does not
  // bring it back. The pacer goes on with the cooldown it has, 30, although the server now answers
  // 45.
  EXPECT_FALSE(pacer.ListensToFetches());
  FetchAgain({{VexoAdsIronSource::kCooldownKey, 45}});
  EXPECT_EQ(pacer.CooldownAdsShow(), 30);  // no later fetch reaches it
  sdk.RewardedVideoAdClosed.Invoke();
  EXPECT_NEAR(pacer.CurrentTime(), timer, 0.05);  // 20 s left: unchanged
}

TEST_F(VexoAdsIronSourceTest, DestroyedDuringTheStartUpItLeavesNoFetchAndNoHandler) {
  auto& pacer = Create();
  // One frame puts the destruction in the middle of the start-up. The 50 frames afterwards give
  // any continuation that survived it the time to fetch or subscribe.
  Step();
  engine::Destroy(pacer.GetGameObject());
  Step(50);
  EXPECT_TRUE(RemoteConfigBackend::Get().Requests().empty());
  EXPECT_EQ(RemoteConfigBackend::Get().FetchCompleted.Count(), 0u);
  EXPECT_EQ(IronSourceBackend::Get().InterstitialAdReady.Count(), 0u);
}

// The subscription is made after the deactivation, so deactivating cannot remove it; destruction
// has to do that by itself.
TEST_F(VexoAdsIronSourceTest, AFetchSubscriptionMadeWhileInactiveGoesWithTheComponent) {
  auto& pacer = Create();
  pacer.GetGameObject().SetActive(false);
  UntilFetched();  // the start-up goes on while inactive
  EXPECT_EQ(RemoteConfigBackend::Get().FetchCompleted.Count(), 1u);
  engine::Destroy(pacer.GetGameObject());
  // This frame lets the destruction take effect before the handlers are counted.
  Step();
  EXPECT_EQ(RemoteConfigBackend::Get().FetchCompleted.Count(), 0u);
  FetchAgain({{VexoAdsIronSource::kCooldownKey, 45}});  // reaches no freed component
  Step();
  EXPECT_EQ(LoggedProblems(), "");
}

TEST_F(VexoAdsIronSourceTest, RegistrationCreatesThePacerUnderTheSingletonRootFromTheFirstPriorityList) {
  const size_t before = VexoLoader::SystemsInitializeFuncListFirstPriority->size();
  VexoAdsIronSource::SubsystemRegistration();
  ASSERT_EQ(VexoLoader::SystemsInitializeFuncListFirstPriority->size(), before + 1);
  services.Apply();
  VexoLoader::SystemsInitializeFuncListFirstPriority->back()();
  // Running the registered callable twice must still leave a single pacer, as checked below.
  VexoLoader::SystemsInitializeFuncListFirstPriority->back()();
  ASSERT_NE(VexoAdsIronSource::StoredInstance(), nullptr);
  EXPECT_EQ(engine::FindObjectsOfType<VexoAdsIronSource>().size(), 1u);
  EXPECT_EQ(VexoAdsIronSource::StoredInstance()->GetTransform().Parent(), VexoRootForSingletons::Instance());
  UntilFetched();  // lets the start-up finish before the world goes
}

}  // namespace
}  // namespace vexo
