// The rewarded-video pad: its states with the ad SDK's answers, the pause, the reward, removal.
#include "game/ads/button_ads_factory.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/assets/resources.hpp"
#include "engine/audio/audio_clip.hpp"
#include "engine/audio/audio_listener.hpp"
#include "engine/core/time.hpp"
#include "platform/ads/iron_source_backend.hpp"
#include "platform/events/event_log.hpp"
#include "sdk/ui/vexo_default_ux_settings.hpp"
#include "tests/game/factories/factories_fixture.hpp"
#include "tests/support/audio_capture.hpp"

namespace game::testing {
namespace {

using State = ButtonAdsFactory::State;

// Builds a pad under a strawberry factory, plays both the player and the ad SDK against it, and
// checks the states, the pause and the reward that follow. MakePad passes the settings to the ad
// backend, so a test that scripts answers changes them first. A load, a show and the pad's own
// reaction each take frames, so tests step between an action and its check. Run and Until read the
// state only between frames, while the event log also catches states that come and go within one
// frame.
class ButtonAdsFactoryTest : public FactoriesFixture {
 protected:
  void SetUp() override {
    FactoriesFixture::SetUp();
    // The base SetUp comes first because it leaves the player data that the icons are then read
    // into.
    RegisterPlayerContent();  // the resource icons the offer shows
    data->Read(engine::JsonReader(nlohmann::json{{"_sprites", PlayerData::IconNames()}}, "PlayerData.json"));
    settings.appKey = "test-app-key";
    // Loads are answered after two frames and shows after one. With automatic loading off, a video
    // is there only when a pad or a test has asked for one, which keeps the load counts exact.
    settings.loadDelayFrames = 2;
    settings.showDelayFrames = 1;
    settings.rewardedVideoAutoLoad = false;
    SoundManager::OnSounds = true;
  }
  // The sound switch and the listener's pause are global and some tests end with them changed, so
  // both are put back for the next test.
  void TearDown() override {
    SoundManager::OnSounds = true;
    engine::AudioListener::SetPause(false);
    FactoriesFixture::TearDown();
    engine::Resources::Reset();
  }

  platform::IronSourceBackend& Ads() { return platform::IronSourceBackend::Get(); }

  // A production factory holding `held` of 30 strawberries, with a pad under it.
  ButtonAdsFactory& MakePad(float cooldown = 1, int held = 25, int maxImpressions = 1, std::string name = "AdsPad") {
    Ads().Configure(settings);
    auto& go = engine::GameObject::Create("Factory" + name);
    // Each factory stands 10 units to the right of the one before (-40, -30, -20 and so on), so a
    // player standing on one pad does not touch its neighbour's 2 x 2 trigger.
    go.GetTransform().SetPosition({static_cast<float>(factories++) * 10 - 40, 0, 0});
    auto& f = go.AddComponent<FactoryProduction>();
    f.SetPlayerData(data);
    f.SetResourceInput(ResourceType::Strawberry);
    f.SetColorOutput({Output(go, ColorType::Red, 10)});
    f.SetMaxResource(30);
    f.EnableObject();
    f.AddResource(held);
    // Points at the newest factory only. A test with several pads that checks resources sees those
    // of the last one made.
    factory = &f;

    auto& pad = engine::GameObject::Create(name);
    pad.GetTransform().SetParent(&go.GetTransform(), false);
    // The pad stays inactive while its parts are attached and set, so it first becomes active with
    // its data, window and canvas in place.
    pad.SetActive(false);
    auto& box = pad.AddComponent<engine::BoxCollider>();
    box.size = {2, 0.2f, 2};
    box.isTrigger = true;
    auto& window = engine::GameObject::Create(name + "Window");
    window.GetTransform().SetParent(&pad.GetTransform());
    window.AddComponent<engine::SpriteRenderer>();
    auto& canvas = engine::GameObject::Create(name + "Offer");
    canvas.GetTransform().SetParent(&pad.GetTransform());
    icon = &canvas.AddComponent<engine::Image>();
    auto& p = pad.AddComponent<ButtonAdsFactory>();
    p.SetLayerMask(engine::LayerMask::FromLayers({kPlayerLayer}));
    p.SetPlayerData(data);
    p.SetWindow(&window.GetTransform());
    p.SetDelay(0.1f);
    p.SetCooldownAds(cooldown);
    p.SetRewardResource(10);
    p.SetMaxCountImpressions(maxImpressions);
    p.SetIconResource(icon);
    p.SetCanvas(&canvas);
    pad.SetActive(true);
    return p;
  }

  // Steps frame by frame, noting each state the pad is in after a frame (repeats left out).
  std::vector<State> Run(ButtonAdsFactory& pad, int frames) {
    // A state that is entered and left within a single step does not appear here. The pad can be
    // destroyed during a step, so it is checked for being alive before its state is read.
    std::vector<State> seen;
    for (int i = 0; i < frames; ++i) {
      Step();
      if (!pad.IsAlive()) break;
      if (seen.empty() || seen.back() != pad.CurrentState()) seen.push_back(pad.CurrentState());
    }
    return seen;
  }
  // Steps until the pad reaches `state` (at most `frames` frames); the frames it took.
  int Until(ButtonAdsFactory& pad, State state, int frames = 400) {
    // Steps before it looks, so the result is at least 1 even if the pad was already in that
    // state, and -1 means the state was not reached. Callers therefore test for a result above 0.
    // The pad must outlive the wait.
    for (int i = 1; i <= frames; ++i) {
      Step();
      if (pad.CurrentState() == state) return i;
    }
    return -1;
  }
  // Stands still on the pad (the joystick untouched) until the offer is up.
  void StandOnPad(ButtonAdsFactory& pad) {
    // The 60 frames also cover a cooldown of zero and a pending load, so a test may call this
    // before the pad is available. A failed assertion here ends only this helper, not the calling
    // test.
    Enter(pad.GetTransform().Position());
    ASSERT_GT(Until(pad, State::ShowingAds, 60), 0) << ButtonAdsFactory::ToString(pad.CurrentState());
  }

  platform::IronSourceSettings settings;
  FactoryProduction* factory = nullptr;
  engine::Image* icon = nullptr;
  int factories = 0;
};

TEST_F(ButtonAdsFactoryTest, AWatchedVideoFillsTheFactoryResumesTheGameAndRemovesThePad) {
  std::vector<std::string> logged;  // every state stored, as the --events log shows it
  // Listening starts before the pad exists, so that its first stored state is caught too.
  int listener = platform::EventLog::AddListener([&](const nlohmann::json& line) {
    if (line["event"] == "AdPadState" && line["pad"] == "AdsPad") logged.push_back(line["state"]);
  });
  auto& pad = MakePad(/*cooldown=*/0.5f);
  EXPECT_EQ(pad.CurrentState(), State::Unknown);
  EXPECT_FALSE(pad.OfferShown()) << "the offer is hidden from creation";
  EXPECT_EQ(icon->GetSprite(), data->GetSprite(ResourceType::Strawberry));
  Step();
  EXPECT_EQ(pad.CurrentState(), State::WaitTimer);
  EXPECT_EQ(pad.TargetScale(), engine::Vector3::Zero()) << "hidden while it waits";

  // The cooldown ends with no video loaded: one load is asked for and the pad shows once it is ready.
  ASSERT_GT(Until(pad, State::WaitAvailableAd), 0);
  // No test code has loaded a video yet, so this one call was made by the pad itself.
  EXPECT_EQ(Ads().CallCount("LoadRewardedVideo"), 1);
  EXPECT_EQ(Until(pad, State::AvailableForStart, 10), 3) << "the answer comes after two frames";
  EXPECT_EQ(pad.TargetScale(), pad.DefaultScale());

  StandOnPad(pad);
  // The offer freezes game time and sound. The ad backend counts its delays in frames, so the
  // steps below still bring the video up at a time scale of 0.
  EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 0);
  EXPECT_TRUE(engine::AudioListener::IsPaused());
  EXPECT_TRUE(pad.OfferShown());
  EXPECT_EQ(pad.TargetScale(), engine::Vector3::Zero());

  pad.OnClickShowADS();
  Step(3);
  ASSERT_TRUE(Ads().IsAdShowing());
  Ads().UserCompleteVideo();
  Ads().UserClose();
  // The pad is a plain reference and can't be asked anything once destroyed. This Ref turns false
  // instead, and it has to be taken while the object still exists.
  engine::Ref<engine::GameObject> padObject(pad.GetGameObject());
  Step(2);
  EXPECT_EQ(factory->countResource(), 30) << "25 + 10 within a capacity of 30";
  EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 1);
  EXPECT_FALSE(engine::AudioListener::IsPaused());
  // One impression of the one allowed is used up, so the pad goes to Destroy and not back to
  // WaitTimer.
  EXPECT_EQ(pad.CurrentState(), State::Destroy);
  EXPECT_EQ(pad.CountImpressions(), 1);
  StepSeconds(0.12);
  EXPECT_FALSE(padObject) << "gone 0.1 s after its only reward";
  EXPECT_TRUE(LoggedProblems().empty()) << LoggedProblems();
  // The listener writes to a local vector, so it must be gone before the test returns. It stays
  // until the pad is destroyed because the last entry, Unknown, is stored only then. Reward
  // appears in this list although no check between frames sees it.
  platform::EventLog::RemoveListener(listener);
  EXPECT_EQ(logged, (std::vector<std::string>{"WaitTimer", "WaitAvailableAd", "AvailableForStart", "PrepareForShowAds",
                                              "ShowingAds", "Reward", "Destroy", "Unknown"}));
}

TEST_F(ButtonAdsFactoryTest, StatesFollowTheSdksAnswers) {
  struct Case {
    const char* name;
    bool loaded;                // a video is loaded before the cooldown ends
    bool failShow;              // the SDK fails to show it
    bool closeButton;           // the player closes the offer instead
    std::vector<State> states;  // from WaitTimer on, until the offer's end
  } cases[] = {
      {"video ready", true, false, false,
       {State::WaitTimer, State::AvailableForStart, State::PrepareForShowAds, State::ShowingAds, State::Destroy}},
      {"video loaded late", false, false, false,
       {State::WaitTimer, State::WaitAvailableAd, State::AvailableForStart, State::PrepareForShowAds, State::ShowingAds,
        State::Destroy}},
      // RewardError goes on to WaitAvailableAd at once, and the video that failed is still there.
      {"show fails", true, true, false,
       {State::WaitTimer, State::AvailableForStart, State::PrepareForShowAds, State::ShowingAds,
        State::AvailableForStart}},
      {"offer closed", true, false, true,
       {State::WaitTimer, State::AvailableForStart, State::PrepareForShowAds, State::ShowingAds, State::WaitTimer}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The script has to be in the settings before MakePad, which configures the backend with them.
    if (c.failShow) settings.rewardedVideoShows = {platform::ScriptedAdAnswer{.fail = true}};
    auto& pad = MakePad(0.1f, 0, 1, std::string("Pad") + c.name);
    // The answer takes two frames and the cooldown 0.1 s, so the video is ready first and the pad
    // skips WaitAvailableAd.
    if (c.loaded) Ads().LoadRewardedVideo();
    std::vector<State> seen = Run(pad, 10);
    Enter(pad.GetTransform().Position());
    // StandOnPad would lose the states on the way, so the walk is recorded by hand. The second run
    // can begin in the state the first one ended in, and comparing with the last entry drops that
    // repeat.
    for (State s : Run(pad, 40))
      if (seen.back() != s) seen.push_back(s);
    // All four cases share the path up to here and differ only in what happens to the open offer.
    ASSERT_EQ(pad.CurrentState(), State::ShowingAds);
    if (c.closeButton) {
      pad.OnClickCloseADS();
      EXPECT_FALSE(pad.OfferShown());
    } else {
      pad.OnClickShowADS();
      if (!c.failShow) {
        Step(3);
        Ads().UserClose();  // closed before the end: the reward is granted all the same
      }
    }
    // The player steps off first, so the states that follow come from the outcome of the offer and
    // not from a new stay on the pad. Five frames are few enough that a pad back in WaitTimer has
    // not yet moved on.
    Leave();
    for (State s : Run(pad, 5))
      if (seen.back() != s) seen.push_back(s);
    EXPECT_EQ(seen, c.states);
    EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 1);
    // With one impression allowed, a reward leads to Destroy: 0 + 10 = 10 strawberries. A failed
    // show or a closed offer leaves the factory at 0.
    EXPECT_EQ(factory->countResource(), c.states.back() == State::Destroy ? 10 : 0);
    if (c.failShow) {
      EXPECT_TRUE(pad.OfferShown()) << "the offer stays up until its close button";
    }
    // Clearing the script keeps the failure out of the next case. Destroying the factory takes the
    // pad, its child, with it, so one pad at a time answers the SDK.
    settings.rewardedVideoShows.clear();
    engine::DestroyImmediate(factory->GetGameObject());
    Step();
  }
}

// The pad keeps its handlers and subscribes them again for each offer: a show that failed, then two
// watched videos, each notification heard once, and nothing left subscribed between offers.
TEST_F(ButtonAdsFactoryTest, APadOfferedAgainAndAgainHearsEachNotificationOnce) {
  // The script holds one answer, so only the first show fails and the later two succeed.
  settings.rewardedVideoShows = {platform::ScriptedAdAnswer{.fail = true}};
  auto& pad = MakePad(/*cooldown=*/0.1f, /*held=*/0, /*maxImpressions=*/3);
  // Counted with the pad already made but no offer up, so the checks below measure just what an
  // offer adds and takes away.
  const size_t closedBefore = Ads().RewardedVideoAdClosed.Count();
  const size_t failedBefore = Ads().RewardedVideoAdShowFailed.Count();
  for (int offer = 0; offer < 3; ++offer) {
    SCOPED_TRACE(offer);
    Ads().LoadRewardedVideo();
    ASSERT_GT(Until(pad, State::AvailableForStart), 0);
    StandOnPad(pad);
    EXPECT_EQ(Ads().RewardedVideoAdClosed.Count(), closedBefore + 1);
    EXPECT_EQ(Ads().RewardedVideoAdShowFailed.Count(), failedBefore + 1);
    pad.OnClickShowADS();
    if (offer == 0) {
      ASSERT_GT(Until(pad, State::AvailableForStart, 10), 0) << "the failed show goes back to the waiting pad";
      // After a failed show the offer is still on screen although the pad is available again, so
      // it has to be closed before the next round.
      pad.OnClickCloseADS();
    } else {
      Step(3);
      Ads().WatchAndClose();
      ASSERT_GT(Until(pad, State::WaitTimer, 10), 0);
    }
    Leave();
    EXPECT_EQ(Ads().RewardedVideoAdClosed.Count(), closedBefore);
    EXPECT_EQ(Ads().RewardedVideoAdShowFailed.Count(), failedBefore);
  }
  // Three offers but two impressions: the failed show does not count. The limit of 3 is not
  // reached, so the pad survives the loop.
  EXPECT_EQ(pad.CountImpressions(), 2);
  // 0 + 10 + 10 = 20 is below the capacity of 30, so a reward paid twice would not be hidden by
  // the cap.
  EXPECT_EQ(factory->countResource(), 20) << "one reward a watched video";
}

TEST_F(ButtonAdsFactoryTest, ACooldownOfZeroLooksForAVideoOnTheSecondFrame) {
  auto& pad = MakePad(0);
  Step();  // WaitTimer from the first frame; its tick takes the timer below zero
  EXPECT_EQ(pad.CurrentState(), State::WaitTimer);
  Step();
  EXPECT_EQ(pad.CurrentState(), State::WaitAvailableAd);
}

TEST_F(ButtonAdsFactoryTest, NothingHappensWhileThePlayerKeepsSteeringOnThePad) {
  auto& pad = MakePad(0);
  Ads().LoadRewardedVideo();
  ASSERT_GT(Until(pad, State::AvailableForStart), 0);
  // Steering starts before the player enters, so there is no frame on the pad with the joystick at
  // rest.
  joystick->StartInput();
  Enter(pad.GetTransform().Position());
  Step(30);
  EXPECT_EQ(pad.CurrentState(), State::AvailableForStart);
  joystick->EndInput();
  // Letting go of the stick is enough; the player does not have to leave and enter again.
  EXPECT_GT(Until(pad, State::ShowingAds, 20), 0);
}

TEST_F(ButtonAdsFactoryTest, WithSoundsOffTheAudioStaysPausedAfterTheOffer) {
  SoundManager::OnSounds = false;
  auto& pad = MakePad(0);
  Ads().LoadRewardedVideo();
  StandOnPad(pad);
  pad.OnClickCloseADS();
  // Checked without a step in between: closing the offer restores the time scale at once, while
  // the pause follows the sound switch.
  EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 1);
  EXPECT_TRUE(engine::AudioListener::IsPaused());
}

TEST_F(ButtonAdsFactoryTest, EachPadKeepsItsOwnStateAndOneAvailabilityShowsAllWaitingPads) {
  auto& a = MakePad(0, 0, 2, "PadA");
  auto& b = MakePad(0, 0, 2, "PadB");
  ASSERT_GT(Until(a, State::WaitAvailableAd), 0);
  EXPECT_EQ(b.CurrentState(), State::WaitAvailableAd);
  // Each waiting pad asks for its own load, yet the steps below make both available together.
  EXPECT_EQ(Ads().CallCount("LoadRewardedVideo"), 2);
  Step(3);
  EXPECT_EQ(a.CurrentState(), State::AvailableForStart);
  EXPECT_EQ(b.CurrentState(), State::AvailableForStart);

  StandOnPad(a);
  a.OnClickShowADS();
  Step(3);
  Ads().UserClose();
  Leave();
  Step(2);
  EXPECT_EQ(a.CountImpressions(), 1);
  EXPECT_EQ(a.CurrentState(), State::WaitTimer) << "two impressions allowed";
  EXPECT_EQ(b.CountImpressions(), 0) << "the close reached pad B, which was not showing";
  EXPECT_EQ(b.CurrentState(), State::AvailableForStart);
}

TEST_F(ButtonAdsFactoryTest, ADestroyedPadHearsNoMoreNotifications) {
  auto& pad = MakePad(0, 0, 3);
  Ads().LoadRewardedVideo();
  StandOnPad(pad);
  pad.OnClickShowADS();
  Step(3);
  // Shows that the pad really was subscribed, without which the zero counts after its destruction
  // would prove nothing.
  EXPECT_GT(Ads().RewardedVideoAdClosed.Count(), 0u);
  engine::DestroyImmediate(pad.GetGameObject());
  EXPECT_EQ(Ads().RewardedVideoAdClosed.Count(), 0u);
  EXPECT_EQ(Ads().RewardedVideoAvailabilityChanged.Count(), 0u);
  Ads().UserClose();
  Step(2);
  // The factory outlives its pad, so a reward from the late close would show up here.
  EXPECT_EQ(factory->countResource(), 0);
  EXPECT_TRUE(LoggedProblems().empty()) << LoggedProblems();
}

TEST_F(ButtonAdsFactoryTest, APadWithoutAFactoryNamesItselfAndStaysHidden) {
  // MakePad is not used here, so the backend has to be configured directly.
  Ads().Configure(settings);
  auto& go = engine::GameObject::Create("Fence");
  auto& padObject = engine::GameObject::Create("LonelyPad");
  padObject.GetTransform().SetParent(&go.GetTransform());
  padObject.AddComponent<engine::BoxCollider>().isTrigger = true;
  auto& pad = padObject.AddComponent<ButtonAdsFactory>();
  Step(5);
  EXPECT_NE(LoggedProblems().find("Error in ButtonAdsFactory"), std::string::npos) << LoggedProblems();
  EXPECT_EQ(pad.CurrentState(), State::Unknown);
  EXPECT_EQ(pad.TargetScale(), engine::Vector3::Zero());
}

// What the offer does to the sound: the mix is silent while it is up; the level's loop comes back
// after it, unless sound was switched off in the settings meanwhile.
TEST_F(ButtonAdsFactoryTest, TheOfferSilencesTheMixAndTheSettingsSwitchKeepsItSilentAfterwards) {
  auto capture = engine::testing::AudioCapture::Attach();
  // A constant level of 0.25 has no zero samples of its own, so a gap in the output means silence.
  // The clip lasts 800 / 8000 = 0.1 s and has to loop to fill the checked ranges.
  auto loop = std::make_shared<engine::AudioClip>("Ambient", std::vector<float>(800, 0.25f), 1, 8000);
  SoundManager::PlaySound(loop, true);
  vexo::VexoDefaultUxSettings uxSettings;
  // The round that switches sound off comes last, because the switch stays off until the end of
  // the loop.
  for (bool switchOffDuringOffer : {false, true}) {
    auto& pad = MakePad(0, 0, 2, switchOffDuringOffer ? "PadB" : "PadA");
    Ads().LoadRewardedVideo();
    StandOnPad(pad);
    const size_t offerUp = capture->samples.size();
    Step(10);
    if (switchOffDuringOffer) uxSettings.SetStateSoundGame(false);
    pad.OnClickShowADS();
    Step(3);
    // Marked before the close, so the first range holds only samples from the open offer. The
    // three steps after the close belong to neither range, which leaves the sound time to return.
    const size_t closed = capture->samples.size();
    Ads().UserClose();
    Leave();
    Step(3);
    const size_t offerGone = capture->samples.size();
    Step(10);
    const std::vector<int16_t> during(capture->samples.begin() + static_cast<std::ptrdiff_t>(offerUp),
                                      capture->samples.begin() + static_cast<std::ptrdiff_t>(closed));
    const std::vector<int16_t> after(capture->samples.begin() + static_cast<std::ptrdiff_t>(offerGone),
                                     capture->samples.end());
    EXPECT_TRUE(engine::testing::SoundSpans(during, 1).empty()) << "silent while the offer is up";
    if (switchOffDuringOffer)
      EXPECT_TRUE(engine::testing::SoundSpans(after, 1).empty()) << "sound is off in the settings";
    else
      EXPECT_EQ(engine::testing::SoundSpans(after, 1),
                (std::vector<engine::testing::SoundSpan>{{0, static_cast<int64_t>(after.size())}}))
          << "the loop plays on after the offer";
  }
  uxSettings.SetStateSoundGame(true);
  Step(1);
  // A level of 0.25 in 16-bit samples is 0.25 * 32768 = 8192, so the loop is back at full volume.
  EXPECT_EQ(capture->samples.back(), 8192) << "switched on again, the loop is heard";
}

}  // namespace
}  // namespace game::testing
