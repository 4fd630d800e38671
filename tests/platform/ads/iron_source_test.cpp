// The ad-mediation SDK's local backend: delivery on the main thread after the delays, both forms,
// scripted answers, the user's actions, settings from JSON, and an app key that never leaks.
#include "platform/ads/iron_source_backend.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/assets/resources.hpp"
#include "tests/support/engine_fixture.hpp"

namespace platform {
namespace {

using Names = std::vector<std::string>;

// A test edits `settings` before it first calls Sdk(), because that call is the one that hands
// them to the backend. After that it steps frames and reads what arrived through Delivered() or
// its own subscriptions.
class IronSourceTest : public engine::testing::EngineFixture {
 protected:
  // With both delays at 0 an answer arrives at the very next Step(), which is why most tests step
  // once after each call. Auto-load is off so that no Ready or availability notification turns up
  // that a test did not ask for.
  IronSourceTest() {
    settings.appKey = "test-app-key";
    settings.loadDelayFrames = 0;
    settings.showDelayFrames = 0;
    settings.rewardedVideoAutoLoad = false;
  }
  // Some tests point the resource root at a TempDir local to their body. The reset keeps the next
  // test from looking for assets in that folder.
  void TearDown() override {
    EngineFixture::TearDown();
    engine::Resources::Reset();
  }
  // Configure runs at most once per test, on the first call. With `configure` false the backend is
  // left to the settings it finds by itself, and the flag is still set, so a later plain Sdk() in
  // the same test does not overwrite them.
  IronSourceBackend& Sdk(bool configure = true) {
    auto& sdk = IronSourceBackend::Get();
    if (configure && !_configured) sdk.Configure(settings);
    _configured = true;
    return sdk;
  }
  // Notifications delivered since the last call.
  Names Delivered() {
    // Returns the tail of the backend's list from `_seen` on, then moves `_seen` to its end: with
    // 1 name seen and 3 in the list it returns the last two and stores 3. This relies on the list
    // not shrinking during a test, as a shorter one would put the start iterator past the end.
    const auto& all = IronSourceBackend::Get().Notifications();
    Names fresh(all.begin() + static_cast<std::ptrdiff_t>(_seen), all.end());
    _seen = all.size();
    return fresh;
  }

  IronSourceSettings settings;

 private:
  bool _configured = false;
  size_t _seen = 0;
};

TEST_F(IronSourceTest, AnswersArriveAtTheUpdateOfTheFrameAfterTheirDelay) {
  settings.loadDelayFrames = 2;
  auto& sdk = Sdk();
  std::vector<int> readyFrames;
  sdk.InterstitialAdReady.Subscribe([&] { readyFrames.push_back(engine::Time::FrameCount()); });
  int called = engine::Time::FrameCount();
  sdk.LoadInterstitial();
  EXPECT_FALSE(sdk.IsInterstitialReady());
  // Called in frame N with a delay of 2, the load is still unanswered in N+1 and N+2. The answer
  // comes in N+3, the delay plus one frame, which is the `called + 3` below.
  Step(2);
  EXPECT_TRUE(readyFrames.empty());
  EXPECT_FALSE(sdk.IsInterstitialReady());
  Step();
  EXPECT_EQ(readyFrames, std::vector<int>{called + 3});
  EXPECT_TRUE(sdk.IsInterstitialReady());
}

TEST_F(IronSourceTest, AnInterstitialOpensStaysUntilTheUserClosesItAndIsUsedUp) {
  auto& sdk = Sdk();
  sdk.LoadInterstitial();
  Step();
  EXPECT_EQ(Delivered(), Names{"InterstitialAdReady"});
  sdk.ShowInterstitial("Main");
  EXPECT_FALSE(sdk.IsInterstitialReady());  // taken by the show
  EXPECT_TRUE(sdk.IsAdShowing());
  EXPECT_FALSE(sdk.UserClose());  // not open yet
  Step();
  // The extra parentheses keep the macro from splitting its arguments at the commas inside the
  // braces; a list of one name does without them.
  EXPECT_EQ(Delivered(), (Names{"InterstitialAdOpened", "InterstitialAdShowSucceeded"}));
  // closeAfterFrames keeps its default here, so this also checks that an ad does not close itself
  // unless a test sets that field.
  Step(50);
  EXPECT_TRUE(Delivered().empty());  // stays on screen
  EXPECT_TRUE(sdk.UserClick());
  EXPECT_TRUE(sdk.UserClose());
  // The state changes inside UserClose(), while the Clicked and Closed notifications wait for the
  // next update. Code that polls and code that listens therefore see the close at different
  // moments.
  EXPECT_FALSE(sdk.IsAdShowing());
  Step();
  EXPECT_EQ(Delivered(), (Names{"InterstitialAdClicked", "InterstitialAdClosed"}));
  EXPECT_FALSE(sdk.UserClose());
  auto shows = sdk.Recording().EntriesOf("ShowInterstitial");
  ASSERT_EQ(shows.size(), 1u);
  EXPECT_EQ(shows[0]["placement"], "Main");
  EXPECT_EQ(shows[0]["outcome"], "showing");
  // Entry 0 is the close that worked, although UserClose() was called and returned false earlier,
  // so a refused close leaves no "UserClose" entry ahead of it.
  EXPECT_EQ(sdk.Recording().EntriesOf("UserClose").at(0)["outcome"], "closed");
}

TEST_F(IronSourceTest, ShowsThatCannotBeServedFail) {
  auto& sdk = Sdk();
  std::vector<IronSourceError> errors;
  // Both forms report into one vector, so the indexes below also check the order of the failures.
  sdk.InterstitialAdShowFailed.Subscribe([&](const IronSourceError& e) { errors.push_back(e); });
  sdk.RewardedVideoAdShowFailed.Subscribe([&](const IronSourceError& e) { errors.push_back(e); });
  sdk.ShowInterstitial();  // nothing loaded
  Step();
  sdk.LoadInterstitial();
  sdk.LoadRewardedVideo();
  Step();
  sdk.ShowInterstitial();
  Step();
  sdk.ShowRewardedVideo();  // while the interstitial is on screen
  Step();
  // Two failures from three shows: the interstitial shown after its load adds none.
  ASSERT_EQ(errors.size(), 2u);
  EXPECT_EQ(errors[0].code, kErrorNoAdsToShow);
  EXPECT_EQ(errors[1].code, kErrorAdShowing);
  EXPECT_TRUE(sdk.IsRewardedVideoAvailable());  // a failed show keeps the loaded video
}

TEST_F(IronSourceTest, ScriptedAnswersComeInOrderThenTheStandingError) {
  // Each script entry answers one load. The first fails with 509, the second succeeds with a delay
  // of its own, and once both are spent interstitialLoadError answers the loads that follow.
  settings.interstitialLoads = {{.fail = true, .error = {509, "No fill"}}, {.delayFrames = 3}};
  settings.interstitialLoadError = IronSourceError{606, "offline"};
  settings.interstitialShows = {{.fail = true, .error = {7, "scripted show"}}};
  auto& sdk = Sdk();
  std::vector<IronSourceError> loadErrors, showErrors;
  sdk.InterstitialAdLoadFailed.Subscribe([&](const IronSourceError& e) { loadErrors.push_back(e); });
  sdk.InterstitialAdShowFailed.Subscribe([&](const IronSourceError& e) { showErrors.push_back(e); });

  sdk.LoadInterstitial();
  Step();
  ASSERT_EQ(loadErrors.size(), 1u);
  EXPECT_EQ(loadErrors[0], (IronSourceError{509, "No fill"}));
  EXPECT_FALSE(sdk.IsInterstitialReady());
  sdk.LoadInterstitial();
  sdk.LoadInterstitial();  // served by the pending answer
  // The scripted delay of 3 applies in place of the 0 in loadDelayFrames, so 3 + 1 = 4 steps cover
  // it. Two loads were asked for but one Ready arrives; a second answer would show up as a third
  // name in the list.
  Step(4);
  EXPECT_EQ(Delivered(), (Names{"InterstitialAdLoadFailed", "InterstitialAdReady"}));
  sdk.ShowInterstitial();  // the scripted show failure; the ad stays loaded
  Step();
  ASSERT_EQ(showErrors.size(), 1u);
  EXPECT_EQ(showErrors[0].code, 7);
  EXPECT_TRUE(sdk.IsInterstitialReady());
  sdk.LoadInterstitial();  // script used up: the standing error; the loaded ad is kept
  Step();
  ASSERT_EQ(loadErrors.size(), 2u);
  EXPECT_EQ(loadErrors[1].code, 606);
  EXPECT_TRUE(sdk.IsInterstitialReady());
  EXPECT_EQ(sdk.CallCount("LoadInterstitial"), 4);  // every call is recorded
}

TEST_F(IronSourceTest, ARewardedVideoWatchedToTheEndRewardsThenReloadsItself) {
  // No test line calls LoadRewardedVideo() here: the first video, and the one after the close, are
  // loaded by the backend itself.
  settings.rewardedVideoAutoLoad = true;
  settings.reward = {"DefaultRewardedVideo", "Coins", 5};
  auto& sdk = Sdk();
  std::vector<IronSourcePlacement> rewards;
  sdk.RewardedVideoAdRewarded.Subscribe([&](const IronSourcePlacement& p) { rewards.push_back(p); });
  Step();
  EXPECT_EQ(Delivered(), (Names{"RewardedVideoAdReady", "RewardedVideoAvailabilityChanged(true)"}));
  ASSERT_TRUE(sdk.IsRewardedVideoAvailable());
  sdk.ShowRewardedVideo("FactoryPad");
  EXPECT_FALSE(sdk.UserCompleteVideo());  // not open yet
  Step();
  // Availability turns false in the same update that opens the ad, after Opened and Started.
  EXPECT_EQ(Delivered(), (Names{"RewardedVideoAdOpened", "RewardedVideoAdStarted", "RewardedVideoAvailabilityChanged(false)"}));
  EXPECT_TRUE(sdk.UserCompleteVideo());
  EXPECT_FALSE(sdk.UserCompleteVideo());  // once
  EXPECT_TRUE(sdk.UserClose());
  Step();
  EXPECT_EQ(Delivered(), (Names{"RewardedVideoAdEnded", "RewardedVideoAdRewarded", "RewardedVideoAdClosed"}));
  // The reward's name and amount come from the settings, but its placement is the one given to the
  // show: "FactoryPad" takes the place of "DefaultRewardedVideo".
  EXPECT_EQ(rewards, (std::vector<IronSourcePlacement>{{"FactoryPad", "Coins", 5}}));
  Step();
  EXPECT_EQ(Delivered(), (Names{"RewardedVideoAdReady", "RewardedVideoAvailabilityChanged(true)"}));
}

TEST_F(IronSourceTest, ARewardedVideoClosedEarlyGivesNoReward) {
  auto& sdk = Sdk();
  sdk.LoadRewardedVideo();
  Step();
  sdk.ShowRewardedVideo();
  Step();
  // Called to discard the load and open notifications, so the check below sees what the close
  // alone raised.
  Delivered();
  sdk.UserClose();
  Step();
  // Neither Ended nor Rewarded comes, because UserCompleteVideo() was not called before the close.
  EXPECT_EQ(Delivered(), Names{"RewardedVideoAdClosed"});
}

TEST_F(IronSourceTest, AdsCloseThemselvesAfterCloseAfterFrames) {
  // The count starts at the opening. Opened in frame F, the ad still shows in F+1 and is gone in
  // F+2; the last Step() lets the notifications arrive. A video that closes this way counts as
  // watched to its end, so it gives its reward.
  settings.closeAfterFrames = 2;
  auto& sdk = Sdk();
  sdk.LoadRewardedVideo();
  Step();
  sdk.ShowRewardedVideo();
  Step();  // opens
  Delivered();
  Step();
  EXPECT_TRUE(sdk.IsAdShowing());
  Step();  // two frames after it opened
  EXPECT_FALSE(sdk.IsAdShowing());
  Step();
  EXPECT_EQ(Delivered(), (Names{"RewardedVideoAdEnded", "RewardedVideoAdRewarded", "RewardedVideoAdClosed"}));
}

TEST_F(IronSourceTest, DemandOnlyAdsRaiseTheDemandOnlyFormWithTheirInstanceId) {
  auto& sdk = Sdk();
  std::vector<std::string> ids;
  sdk.InterstitialAdReadyDemandOnly.Subscribe([&](const std::string& id) { ids.push_back(id); });
  sdk.LoadISDemandOnlyInterstitial("is-1");
  sdk.LoadISDemandOnlyRewardedVideo("rv-1");
  Step();
  EXPECT_EQ(ids, Names{"is-1"});
  // Readiness is kept per instance id: loading "is-1" makes neither "is-2" nor the plain
  // interstitial ready.
  EXPECT_TRUE(sdk.IsISDemandOnlyInterstitialReady("is-1"));
  EXPECT_FALSE(sdk.IsISDemandOnlyInterstitialReady("is-2"));
  EXPECT_FALSE(sdk.IsInterstitialReady());  // the plain form is another ad
  sdk.ShowISDemandOnlyInterstitial("is-1");
  Step();
  sdk.UserClick();
  sdk.UserClose();
  Step();
  sdk.ShowISDemandOnlyRewardedVideo("rv-1");
  Step();
  sdk.UserCompleteVideo();
  sdk.UserClose();
  Step();
  sdk.ShowISDemandOnlyRewardedVideo("rv-1");  // used up
  Step();
  // The demand-only form raises fewer notifications than the plain one: no Started, Ended,
  // ShowSucceeded or AvailabilityChanged appears among these names. The last name is the failed
  // second show of "rv-1", whose one load was spent by the first.
  EXPECT_EQ(Delivered(), (Names{"InterstitialAdReadyDemandOnly(is-1)", "RewardedVideoAdLoadedDemandOnly(rv-1)",
                                "InterstitialAdOpenedDemandOnly(is-1)", "InterstitialAdClickedDemandOnly(is-1)",
                                "InterstitialAdClosedDemandOnly(is-1)", "RewardedVideoAdOpenedDemandOnly(rv-1)",
                                "RewardedVideoAdRewardedDemandOnly(rv-1)", "RewardedVideoAdClosedDemandOnly(rv-1)",
                                "RewardedVideoAdShowFailedDemandOnly(rv-1)"}));
  // An empty instance id is refused at the call itself, not through a later LoadFailed
  // notification.
  EXPECT_THROW(sdk.LoadISDemandOnlyInterstitial(""), std::invalid_argument);
}

TEST_F(IronSourceTest, ADeliveryQueuedWhileAnotherIsDeliveredWaitsItsFrameAndNoneCarriesAnEarlierOnesValues) {
  auto& sdk = Sdk();
  // More deliveries waiting at once than the backend makes room for ahead, with long ids.
  Names ids, expected;
  sdk.InterstitialAdReadyDemandOnly.Subscribe([&](const std::string& id) { ids.push_back(id); });
  // The ids have 23 or 24 characters, more than the usual std::string keeps inside the object, and
  // all 12 answers are due in the same update. They must come out whole and in the order of their
  // loads.
  for (int i = 1; i <= 12; ++i) {
    expected.push_back("interstitial-instance-" + std::to_string(i));
    sdk.LoadISDemandOnlyInterstitial(expected.back());
  }
  Step();
  EXPECT_EQ(ids, expected);
  Delivered();

  // A show from inside the Ready notification opens at the next frame's update, not in this one.
  sdk.InterstitialAdReady.Subscribe([&] { sdk.ShowInterstitial(); });
  // The handler above stays subscribed to the end of the test. The later loads are rewarded
  // videos, so it does not open another interstitial.
  sdk.LoadInterstitial();
  Step();
  EXPECT_EQ(Delivered(), Names{"InterstitialAdReady"});
  Step();
  EXPECT_EQ(Delivered(), (Names{"InterstitialAdOpened", "InterstitialAdShowSucceeded"}));
  std::vector<IronSourceError> errors;
  sdk.InterstitialAdShowFailedDemandOnly.Subscribe(
      [&](const std::string&, const IronSourceError& e) { errors.push_back(e); });
  sdk.ShowISDemandOnlyInterstitial("interstitial-instance-1");  // while the plain one is on screen
  // The refused show and this close wait for the same update. The first carries an instance id and
  // the second has none, so an id left over from the first would show in the second's name.
  sdk.UserClose();
  Step();
  EXPECT_EQ(Delivered(), (Names{"InterstitialAdShowFailedDemandOnly(interstitial-instance-1)", "InterstitialAdClosed"}))
      << "the plain close carries no instance id of a delivery before it";
  EXPECT_EQ(errors, (std::vector<IronSourceError>{{kErrorAdShowing, "Show Fail - another ad is showing"}}));

  // A placement handed to one show is not the next show's.
  std::vector<std::string> placements;
  sdk.RewardedVideoAdClicked.Subscribe([&](const IronSourcePlacement& p) { placements.push_back("click " + p.placementName); });
  sdk.RewardedVideoAdRewarded.Subscribe([&](const IronSourcePlacement& p) { placements.push_back("reward " + p.placementName); });
  // The second round passes an empty placement right after "FactoryPad". It must report the
  // default name, not the one used in the round before.
  for (const char* placement : {"FactoryPad", ""}) {
    sdk.LoadRewardedVideo();
    Step();
    sdk.ShowRewardedVideo(placement);
    Step();
    sdk.UserClick();
    sdk.WatchAndClose();
    Step();
  }
  EXPECT_EQ(placements, (Names{"click FactoryPad", "reward FactoryPad", "click DefaultRewardedVideo",
                               "reward DefaultRewardedVideo"}));
}

TEST_F(IronSourceTest, WithoutAnAppKeyNoAdIsServed) {
  settings.appKey.clear();
  auto& sdk = Sdk();
  std::vector<IronSourceError> errors;
  sdk.InterstitialAdLoadFailed.Subscribe([&](const IronSourceError& e) { errors.push_back(e); });
  sdk.LoadInterstitial();
  // The missing key does not make the load throw; the failure arrives as a normal notification,
  // one frame later.
  Step();
  EXPECT_FALSE(sdk.IsInitialized());
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0].code, kErrorInitFailed);
  EXPECT_TRUE(LogCapture().Contains(engine::LogType::Warning, "hold no app key"));
}

TEST_F(IronSourceTest, TheAppKeyNeverReachesTheLogOrTheRecording) {
  settings.appKey = "k3y-0f-th3-app";
  settings.rewardedVideoAutoLoad = true;
  settings.interstitialLoadError = IronSourceError{};
  auto& sdk = Sdk();
  sdk.LoadInterstitial();
  sdk.OnApplicationPause(true);
  Step();
  sdk.ShowRewardedVideo();
  Step();
  sdk.UserClose();
  Step();
  std::string recorded;
  for (const auto& entry : sdk.Recording().Entries()) recorded += entry.dump() + "\n";
  // These finds prove that the recording holds the calls and the masked key. Without them the
  // search for the real key would also pass on an empty recording.
  EXPECT_NE(recorded.find("\"event\":\"OnApplicationPause\""), std::string::npos);
  EXPECT_NE(recorded.find("\"event\":\"RewardedVideoAdClosed\""), std::string::npos);
  EXPECT_NE(recorded.find("\"appKey\":\"***\""), std::string::npos);
  EXPECT_EQ(recorded.find(settings.appKey), std::string::npos);
  for (const auto& entry : LogCapture().Entries()) EXPECT_EQ(entry.message.find(settings.appKey), std::string::npos);
  EXPECT_TRUE(sdk.IsPaused());
}

TEST_F(IronSourceTest, StartsWithTheSettingsAsset) {
  engine::testing::TempDir dir;
  engine::Resources::SetRoot(dir.Path());
  std::ofstream(dir.Path() / "IronSourceSettings.json")
      << R"({"appKey": "from-the-asset", "loadDelayFrames": 0, "rewardedVideoAutoLoad": false,
            "interstitialLoads": [{"fail": true, "code": 509, "description": "No fill"}]})";
  // The root and the file must be in place before this call, since the backend reads the asset
  // without a Configure from the test.
  auto& sdk = Sdk(false);
  EXPECT_TRUE(sdk.IsInitialized());
  sdk.LoadInterstitial();
  Step();
  EXPECT_EQ(Delivered(), Names{"InterstitialAdLoadFailed"});
}

TEST_F(IronSourceTest, AMalformedSettingsAssetNamesItsFileAndFieldAndTheDefaultsServe) {
  engine::testing::TempDir dir;
  engine::Resources::SetRoot(dir.Path());
  std::ofstream(dir.Path() / "IronSourceSettings.json") << R"({"appKey": "x", "closeAfterFrames": -2})";
  auto& sdk = Sdk(false);
  // One bad field discards the whole asset: the valid appKey "x" beside it is not used either.
  EXPECT_FALSE(sdk.IsInitialized());  // the defaults hold no key
  auto problems = LogCapture().Messages(engine::LogType::Exception);
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_NE(problems[0].find("IronSourceSettings.json"), std::string::npos) << problems[0];
  EXPECT_NE(problems[0].find("closeAfterFrames"), std::string::npos) << problems[0];
}

// What a person does who watches an ad to its end and closes it; the autoplay bot and the reward pad
// use this control.
TEST_F(IronSourceTest, WatchAndCloseRewardsARewardedVideoAndClosesAnInterstitial) {
  auto& sdk = Sdk();
  EXPECT_FALSE(sdk.WatchAndClose());  // nothing on screen
  sdk.LoadRewardedVideo();
  sdk.LoadInterstitial();
  Step();
  Delivered();
  sdk.ShowRewardedVideo("Pad");
  EXPECT_FALSE(sdk.WatchAndClose());  // shown but not open yet
  Step();
  ASSERT_TRUE(sdk.IsAdOpen());
  Delivered();
  EXPECT_TRUE(sdk.WatchAndClose());
  EXPECT_FALSE(sdk.IsAdShowing());
  Step();
  EXPECT_EQ(Delivered(), (Names{"RewardedVideoAdEnded", "RewardedVideoAdRewarded", "RewardedVideoAdClosed"}));
  // The recorded Closed entry tells whether the reward was given, so a reader of the log need not
  // match it with the Rewarded entry.
  EXPECT_EQ(sdk.Recording().EntriesOf("RewardedVideoAdClosed").at(0)["rewarded"], true);

  // This interstitial was loaded together with the video and stayed ready while the video played
  // and closed.
  sdk.ShowInterstitial();
  Step();
  Delivered();
  EXPECT_TRUE(sdk.WatchAndClose());
  Step();
  EXPECT_EQ(Delivered(), Names{"InterstitialAdClosed"});
}

TEST_F(IronSourceTest, NoRewardedVideoIsAvailableUntilTheScriptedTimeHasPassed) {
  settings.rewardedVideoUnavailableSeconds = 0.5;
  settings.rewardedVideoAutoLoad = true;
  auto& sdk = Sdk();
  // 0.4 s is below the 0.5 s limit and 0.4 + 0.2 = 0.6 s is above it, which leaves 0.1 s on each
  // side for frame rounding. The video then turns up with no load call, through auto-load.
  StepSeconds(0.4f);
  EXPECT_FALSE(sdk.IsRewardedVideoAvailable());
  StepSeconds(0.2f);
  EXPECT_TRUE(sdk.IsRewardedVideoAvailable());
}

}  // namespace
}  // namespace platform
