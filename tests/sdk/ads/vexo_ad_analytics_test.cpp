// The ad-event bridge: every subscribed notification, in both forms, reports its ad event with the
// fixed placement, network, level, reward and reason; nothing is reported twice; the loader runs the
// subscription; and whole ads played through the SDK report their steps in order.
#include "sdk/ads/vexo_ad_analytics.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/ads/iron_source_backend.hpp"
#include "sdk/ads/vexo_ads_iron_source.hpp"
#include "sdk/boot/vexo_loader.hpp"
#include "tests/sdk/ads/ads_fixture.hpp"
#include "tests/sdk/analytics/sender_expectations.hpp"

namespace vexo {
namespace {

using platform::IronSource;
using platform::IronSourceBackend;
using platform::IronSourceError;
using platform::IronSourcePlacement;
using testing::Kinds;
using testing::SenderEntries;
using testing::Show;

// The recorder is listening before a test body subscribes the bridge, so the first report is
// already caught. Members are destroyed in reverse order, so the recorder unsubscribes first,
// while the world and the stores of the base fixture still exist.
class VexoAdAnalyticsTest : public testing::AnalyticsFixture {
 protected:
  // The bridge is left unsubscribed here because the registration test checks IsSubscribed()
  // before and after the loader's callback runs. A test that changes `services` later has to call
  // Apply() again, since the backends were configured from the earlier values.
  VexoAdAnalyticsTest() { services.Apply(); }
  // The kinds and own entries of each event recorded since the last call.
  std::vector<std::string> Reports() {
    std::vector<std::string> out;
    // Each event becomes one string, the slash-separated kinds followed by the entries, so a
    // single comparison covers the kinds, the values and the order of the entries.
    for (const auto& e : recorder.Events()) out.push_back(Kinds(e.event) + " " + Show(SenderEntries(e)));
    recorder.Clear();
    return out;
  }

  testing::AdsServices services;
  testing::AnalyticsRecorder recorder;
};

// Entry order counts because the reports are compared as text: kRvClick holds the same three
// entries as kRv, but with adProvider ahead of missionID.
const std::string kIs = R"(placement="interstitial", missionID=null, adProvider="unknown")";
const std::string kRv = R"(placement="reward", missionID=null, adProvider="unknown")";
// Failures are expected with this value whatever code the SDK gives; 509 and 1158 both end up
// here. The strings built from it must stay below it, as namespace-scope objects in one source
// file are initialized in order of definition.
const std::string kUndefined = "vexo::VexoAnalyticsAdErrorType(0)";
// A failed load reports "no_placement", while a failed show keeps the placement of its format.
const std::string kIsLoadFail = R"(placement="no_placement", missionID=null, adProvider="unknown", adErrorType=)" + kUndefined;
const std::string kIsShowFail = kIs + ", adErrorType=" + kUndefined;
// Both formats share the entries of a failed load, so only the format number in front, 4 or 2,
// tells the two reports apart.
const std::string kRvLoadFail = kIsLoadFail;
const std::string kRvShowFail = kRv + ", adErrorType=" + kUndefined;
const std::string kRvClick = R"(placement="reward", adProvider="unknown", missionID=null)";
// The reward stays null even when the notification brings a placement worth 5 Coins, and there is
// no adProvider entry.
const std::string kRvCollect = R"(placement="reward", missionID=null, reward=null)";

// The error and the placement carry values that must not reach a report: a click on "FactoryPad"
// is still reported with placement "reward", and error 509 still as error type 0.
TEST_F(VexoAdAnalyticsTest, EachNotificationInEachFormReportsItsEventWithTheFixedValues) {
  VexoAdAnalytics::SubscribeAdEvents();
  auto& sdk = IronSourceBackend::Get();
  const IronSourceError error{509, "No fill"};
  const IronSourcePlacement placement{"FactoryPad", "Coins", 5};
  struct Case {
    const char* notification;
    std::function<void()> raise;
    std::string report;  // ad format 4 interstitial / 2 rewarded video, then the step
  };
  // The last number is the step: 1 click, 2 show, 3 failed show, 4 reward, 5 ready, 6 failed load,
  // 7 close. Opened, show succeeded and started all map to 2, which is why a single ad can report
  // more than one show. The lambdas hold references to the locals above, so the table must not
  // outlive this function.
  const std::vector<Case> cases = {
      {"interstitial clicked, demand-only", [&] { sdk.InterstitialAdClickedDemandOnly.Invoke("i1"); }, "2/0/0/0/0/4/1 " + kIs},
      {"interstitial clicked", [&] { sdk.InterstitialAdClicked.Invoke(); }, "2/0/0/0/0/4/1 " + kIs},
      {"interstitial closed, demand-only", [&] { sdk.InterstitialAdClosedDemandOnly.Invoke("i1"); }, "2/0/0/0/0/4/7 " + kIs},
      {"interstitial closed", [&] { sdk.InterstitialAdClosed.Invoke(); }, "2/0/0/0/0/4/7 " + kIs},
      {"interstitial load failed, demand-only", [&] { sdk.InterstitialAdLoadFailedDemandOnly.Invoke("i1", error); }, "2/0/0/0/0/4/6 " + kIsLoadFail},
      {"interstitial load failed", [&] { sdk.InterstitialAdLoadFailed.Invoke(error); }, "2/0/0/0/0/4/6 " + kIsLoadFail},
      {"interstitial opened, demand-only", [&] { sdk.InterstitialAdOpenedDemandOnly.Invoke("i1"); }, "2/0/0/0/0/4/2 " + kIs},
      {"interstitial opened", [&] { sdk.InterstitialAdOpened.Invoke(); }, "2/0/0/0/0/4/2 " + kIs},
      {"interstitial ready, demand-only", [&] { sdk.InterstitialAdReadyDemandOnly.Invoke("i1"); }, "2/0/0/0/0/4/5 " + kIs},
      {"interstitial ready", [&] { sdk.InterstitialAdReady.Invoke(); }, "2/0/0/0/0/4/5 " + kIs},
      {"interstitial show failed, demand-only", [&] { sdk.InterstitialAdShowFailedDemandOnly.Invoke("i1", error); }, "2/0/0/0/0/4/3 " + kIsShowFail},
      {"interstitial show failed", [&] { sdk.InterstitialAdShowFailed.Invoke(error); }, "2/0/0/0/0/4/3 " + kIsShowFail},
      {"interstitial show succeeded", [&] { sdk.InterstitialAdShowSucceeded.Invoke(); }, "2/0/0/0/0/4/2 " + kIs},
      {"rewarded video clicked, demand-only", [&] { sdk.RewardedVideoAdClickedDemandOnly.Invoke("r1"); }, "2/0/0/0/0/2/1 " + kRvClick},
      {"rewarded video clicked", [&] { sdk.RewardedVideoAdClicked.Invoke(placement); }, "2/0/0/0/0/2/1 " + kRvClick},
      {"rewarded video closed, demand-only", [&] { sdk.RewardedVideoAdClosedDemandOnly.Invoke("r1"); }, "2/0/0/0/0/2/7 " + kRv},
      {"rewarded video closed", [&] { sdk.RewardedVideoAdClosed.Invoke(); }, "2/0/0/0/0/2/7 " + kRv},
      {"rewarded video loaded, demand-only", [&] { sdk.RewardedVideoAdLoadedDemandOnly.Invoke("r1"); }, "2/0/0/0/0/2/5 " + kRv},
      {"rewarded video load failed, demand-only", [&] { sdk.RewardedVideoAdLoadFailedDemandOnly.Invoke("r1", error); }, "2/0/0/0/0/2/6 " + kRvLoadFail},
      {"rewarded video load failed", [&] { sdk.RewardedVideoAdLoadFailed.Invoke(error); }, "2/0/0/0/0/2/6 " + kRvLoadFail},
      {"rewarded video opened, demand-only", [&] { sdk.RewardedVideoAdOpenedDemandOnly.Invoke("r1"); }, "2/0/0/0/0/2/2 " + kRv},
      {"rewarded video opened", [&] { sdk.RewardedVideoAdOpened.Invoke(); }, "2/0/0/0/0/2/2 " + kRv},
      {"rewarded video ready", [&] { sdk.RewardedVideoAdReady.Invoke(); }, "2/0/0/0/0/2/5 " + kRv},
      {"rewarded video rewarded, demand-only", [&] { sdk.RewardedVideoAdRewardedDemandOnly.Invoke("r1"); }, "2/0/0/0/0/2/4 " + kRvCollect},
      {"rewarded video rewarded", [&] { sdk.RewardedVideoAdRewarded.Invoke(placement); }, "2/0/0/0/0/2/4 " + kRvCollect},
      {"rewarded video show failed, demand-only", [&] { sdk.RewardedVideoAdShowFailedDemandOnly.Invoke("r1", error); }, "2/0/0/0/0/2/3 " + kRvShowFail},
      {"rewarded video show failed", [&] { sdk.RewardedVideoAdShowFailed.Invoke(error); }, "2/0/0/0/0/2/3 " + kRvShowFail},
      {"rewarded video started", [&] { sdk.RewardedVideoAdStarted.Invoke(); }, "2/0/0/0/0/2/2 " + kRv},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.notification);
    c.raise();
    // Comparing with a one-element list catches a lost report as well as a doubled one, and
    // Reports() empties the recorder, so the next case starts clean.
    EXPECT_EQ(Reports(), std::vector<std::string>{c.report});
  }
}

// These two notifications have no ad event of their own. A handler added for either would make
// this list non-empty.
TEST_F(VexoAdAnalyticsTest, AvailabilityAndTheVideosEndAreNotReported) {
  VexoAdAnalytics::SubscribeAdEvents();
  auto& sdk = IronSourceBackend::Get();
  sdk.RewardedVideoAvailabilityChanged.Invoke(true);
  sdk.RewardedVideoAdEnded.Invoke();
  EXPECT_TRUE(Reports().empty());
}

TEST_F(VexoAdAnalyticsTest, ASecondSubscriptionReportsNothingTwice) {
  VexoAdAnalytics::SubscribeAdEvents();
  VexoAdAnalytics::SubscribeAdEvents();
  EXPECT_TRUE(VexoAdAnalytics::IsSubscribed());
  auto& sdk = IronSourceBackend::Get();
  // The handler counts show that the second call added nothing, and the single report below shows
  // the same from the receiving end.
  EXPECT_EQ(sdk.InterstitialAdClicked.Count(), 1u);
  EXPECT_EQ(sdk.RewardedVideoAdStarted.Count(), 1u);
  sdk.InterstitialAdReady.Invoke();
  EXPECT_EQ(Reports().size(), 1u);
}

// Registration only appends a callable to the loader's list. The subscription happens when that
// callable runs, which the test does by hand through back().
TEST_F(VexoAdAnalyticsTest, RegistrationLeavesTheSubscriptionToTheLoadersAfterAnalyticsList) {
  const size_t before = VexoLoader::AfterAnalyticsInitializeFuncList->size();
  VexoAdAnalytics::SubsystemRegistration();
  ASSERT_EQ(VexoLoader::AfterAnalyticsInitializeFuncList->size(), before + 1);
  EXPECT_FALSE(VexoAdAnalytics::IsSubscribed());
  VexoLoader::AfterAnalyticsInitializeFuncList->back()();
  EXPECT_TRUE(VexoAdAnalytics::IsSubscribed());
}

TEST_F(VexoAdAnalyticsTest, ARewardedVideoWatchedToTheEndReportsItsStepsInOrder) {
  VexoAdAnalytics::SubscribeAdEvents();
  auto& sdk = IronSourceBackend::Get();
  sdk.LoadRewardedVideo();
  Step();
  // The fixture turns rewarded-video auto-load off, so this ready report can only come from the
  // explicit load above.
  EXPECT_EQ(Reports(), std::vector<std::string>{"2/0/0/0/0/2/5 " + kRv});
  sdk.ShowRewardedVideo();
  Step();
  sdk.UserCompleteVideo();
  sdk.UserClose();
  Step();
  // The list is exact, so it also shows that no new ready report follows the close while auto-load
  // is off.
  EXPECT_EQ(Reports(), (std::vector<std::string>{"2/0/0/0/0/2/2 " + kRv,  // opened
                                                 "2/0/0/0/0/2/2 " + kRv,  // started
                                                 "2/0/0/0/0/2/4 " + kRvCollect, "2/0/0/0/0/2/7 " + kRv}));
}

TEST_F(VexoAdAnalyticsTest, AShownInterstitialReportsTwoShowsAndAFailedLoadOneFailureWhateverTheCode) {
  // One scripted result makes the first load fail; the second load is not covered by it and
  // succeeds. The constructor has already applied the old settings, hence the second Apply().
  services.sdk.interstitialLoads = {{.fail = true, .error = {1158, "capped"}}};
  services.Apply();
  VexoAdAnalytics::SubscribeAdEvents();
  auto& sdk = IronSourceBackend::Get();
  sdk.LoadInterstitial();
  Step();
  EXPECT_EQ(Reports(), std::vector<std::string>{"2/0/0/0/0/4/6 " + kIsLoadFail});
  sdk.LoadInterstitial();
  Step();
  sdk.ShowInterstitial();
  Step();
  sdk.UserClose();
  Step();
  EXPECT_EQ(Reports(), (std::vector<std::string>{"2/0/0/0/0/4/5 " + kIs, "2/0/0/0/0/4/2 " + kIs,  // ready, opened
                                                 "2/0/0/0/0/4/2 " + kIs, "2/0/0/0/0/4/7 " + kIs}));  // succeeded, closed
}

TEST_F(VexoAdAnalyticsTest, AClosedRewardedVideoReachesThePacerAndTheBridge) {
  services.remote.values[VexoAdsIronSource::kCooldownKey] = 4;
  services.Apply();
  VexoAdAnalytics::SubscribeAdEvents();
  VexoSingleton<VexoAdsIronSource>::InstantiateSingleton(true);
  auto& pacer = *VexoAdsIronSource::StoredInstance();
  // The frame limit keeps a start-up that never finishes from hanging the test; the assertion
  // below then reports it.
  for (int i = 0; i < 100 && pacer.CooldownAdsShow() == 0; ++i) Step();
  ASSERT_EQ(pacer.CooldownAdsShow(), 4);
  const float before = pacer.CurrentTime();
  // The pacer's start-up loads an interstitial, which can produce reports of its own. They are
  // cleared so that the final check sees only the close.
  recorder.Clear();
  IronSourceBackend::Get().RewardedVideoAdClosed.Invoke();
  // With a cooldown of 4 there are at most 4 s left, which is under the 10 s limit, so the close
  // adds 10 s. Pacer and bridge listen to the same notification and neither keeps it from the
  // other.
  EXPECT_FLOAT_EQ(pacer.CurrentTime(), before + 10);
  EXPECT_EQ(Reports(), std::vector<std::string>{"2/0/0/0/0/2/7 " + kRv});
}

}  // namespace
}  // namespace vexo
