/*
 * Drives the ad pad as a state machine. Tick, the zone trigger, the close button and the SDK's
 * notifications each request a state through SetCurrentState; ChangeState stores and logs it, sets
 * the pad's visibility, and Enter runs the entry action, which may itself request the next state.
 * Because notifications can arrive late, their handlers check the current state before acting.
 * Pausing and resuming touch the global time scale and audio, so a path that leaves the offer has
 * to call GameContinue.
 */
#include "game/ads/button_ads_factory.hpp"

#include "engine/audio/audio_listener.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/time.hpp"
#include "engine/log/log.hpp"
#include "game/core/game_events.hpp"
#include "game/core/sound_manager.hpp"
#include "platform/ads/iron_source.hpp"

namespace game {

namespace {

platform::IronSource& Ads() { return platform::IronSource::Get(); }

}  // namespace

std::string_view ButtonAdsFactory::ToString(State state) {
  switch (state) {
    case State::Unknown: return "Unknown";
    case State::WaitTimer: return "WaitTimer";
    case State::WaitAvailableAd: return "WaitAvailableAd";
    case State::AvailableForStart: return "AvailableForStart";
    case State::PrepareForShowAds: return "PrepareForShowAds";
    case State::ShowingAds: return "ShowingAds";
    case State::Reward: return "Reward";
    case State::RewardError: return "RewardError";
    case State::Destroy: return "Destroy";
  }
  return "";
}

// [SECTION] lifecycle

void ButtonAdsFactory::OnCreate() {
  ZoneTrigger::OnCreate();
  _collider = engine::Ref<engine::Collider>(GetComponent<engine::Collider>());
  engine::Transform* parent = GetTransform().Parent();
  // Only the direct parent is searched; a FactoryProduction higher up is not found.
  _factory = engine::Ref<FactoryProduction>(parent != nullptr ? parent->GetGameObject().GetComponent<FactoryProduction>() : nullptr);
  // Comes before the factory check, so the offer is hidden even on a pad that gets no further.
  ShowCanvas(false);
  if (!_factory) {
    engine::Log::Error("Error in ButtonAdsFactory: the object '" + GetGameObject().Name() +
                       "' has no FactoryProduction object on its parent");
    return;
  }
  if (auto* icon = _iconResource.TryGet()) icon->SetSprite(RequireData().GetSprite(_factory->ResourceInput()));
}

void ButtonAdsFactory::OnStart() {
  if (!_factory) {
    DisableButton();  // nothing to grant: the pad stays hidden
    return;
  }
  SetCurrentState(State::WaitTimer);
}

void ButtonAdsFactory::OnDestroyed() { SetCurrentState(State::Unknown); }

// [SECTION] states

void ButtonAdsFactory::SetCurrentState(State state) { ChangeState(state); }

void ButtonAdsFactory::ChangeState(State state) {
  // Requesting the current state does nothing: no event is written and no entry action repeats.
  // Enter relies on this when a nested change has already reached the state it asks for.
  if (_currentState == state) return;
  // Stored before Enter runs, since an entry action can call back into this method and the nested
  // call must compare against the new state.
  _currentState = state;
  GameEvents::WritePlain("AdPadState", {{"pad", GetGameObject().Name()}, {"state", ToString(state)}});
  // Unknown is the way out, used on destruction: it releases the subscriptions and touches neither
  // the collider nor an entry action.
  if (state == State::Unknown) {
    UnsubscribeAvailabilityChangeEvent();
    UnsubscribeRewardEvents();
    return;
  }
  if (_currentState == State::AvailableForStart)
    EnableButton();
  else
    DisableButton();
  Enter(_currentState);
}

void ButtonAdsFactory::Enter(State state) {
  switch (state) {
    case State::WaitTimer:
      _currentTime = _cooldownAds;
      ShowCanvas(false);
      break;
    case State::WaitAvailableAd:
      // Subscribed before the load request, so a change reported during that call is not missed.
      // If the handler has then already moved the pad to AvailableForStart, the request further
      // down is a no-op.
      SubscribeAvailabilityChangeEvent();
      CheckAdAvailable();
      if (!_available) {
        Ads().LoadRewardedVideo();
        CheckAdAvailable();
      }
      if (_available) {
        UnsubscribeAvailabilityChangeEvent();
        SetCurrentState(State::AvailableForStart);
      }
      break;
    case State::AvailableForStart:
      // Tick and the availability handler arrive here with the subscription still held, so it is
      // released on entry as well.
      UnsubscribeAvailabilityChangeEvent();
      GameContinue();
      break;
    case State::PrepareForShowAds:
      GamePause();
      PrepareForShow(engine::Ref<ButtonAdsFactory>(this)).BindTo(*this).Forget();
      break;
    case State::ShowingAds:
      ShowCanvas(true);
      break;
    case State::Reward:
      // Entered from the closed notification, so the handler is unsubscribed while its own event
      // is being raised.
      UnsubscribeRewardEvents();
      _factory->AddResource(_rewardResource);
      // Counted before the comparison. With a maximum of 1 the first reward gives 1 < 1, false,
      // and the pad goes; with 3, the first two rewards restart the cooldown and the third ends
      // it.
      ++_countImpressions;
      // Must precede the Destroy state, whose delay is in game time and would not run down at time
      // scale 0.
      GameContinue();
      SetCurrentState(_countImpressions < _maxCountImpressions ? State::WaitTimer : State::Destroy);
      break;
    case State::RewardError:
      UnsubscribeRewardEvents();
      GameContinue();
      // A failed show skips the cooldown and leaves the impression count as it was.
      SetCurrentState(State::WaitAvailableAd);
      break;
    case State::Destroy:
      engine::Destroy(GetGameObject(), kDestroyDelay);
      break;
    case State::Unknown:
      break;
  }
}

engine::Task<> ButtonAdsFactory::PrepareForShow(engine::Ref<ButtonAdsFactory> self) {
  co_await engine::NextFrame();
  ButtonAdsFactory* pad = self.TryGet();
  // The pad may have been destroyed or moved to another state during the frame waited, so both are
  // checked again before the offer opens.
  if (pad == nullptr || pad->_currentState != State::PrepareForShowAds) co_return;
  // Subscribed before the offer appears, so that the handlers are in place by the time the show
  // button can be pressed.
  pad->SubscribeRewardEvents();
  pad->SetCurrentState(State::ShowingAds);
}

void ButtonAdsFactory::Tick() {
  if (_currentState == State::WaitTimer) {
    // The test comes before the subtraction, so the change happens on the tick after the timer
    // turns negative. From 1 second at 0.5 a tick: 0.5, 0, -0.5, then the change on the fourth
    // tick.
    if (_currentTime >= 0)
      _currentTime -= engine::Time::DeltaTime();
    else
      SetCurrentState(State::WaitAvailableAd);
  } else if (_currentState == State::WaitAvailableAd) {
    // Polled each tick besides the subscription, so the pad also appears if no notification comes.
    CheckAdAvailable();
    if (_available) SetCurrentState(State::AvailableForStart);
  }
}

void ButtonAdsFactory::ActionStayTrigger() {
  if (_currentState == State::AvailableForStart) SetCurrentState(State::PrepareForShowAds);
}

void ButtonAdsFactory::OnTriggerExited(engine::Collider& other) {
  // Hiding the pad switches its collider off, which reports the player leaving: the pad stays hidden.
  if (_currentState == State::AvailableForStart) ZoneTrigger::OnTriggerExited(other);
}

// [SECTION] offer and game

void ButtonAdsFactory::OnClickShowADS() { Ads().ShowRewardedVideo(); }

void ButtonAdsFactory::OnClickCloseADS() {
  // Entering WaitTimer hides the offer and resets the timer but does not resume the game, so that
  // is done here.
  GameContinue();
  SetCurrentState(State::WaitTimer);
}

bool ButtonAdsFactory::OfferShown() const {
  const engine::GameObject* canvas = _canvas.TryGet();
  return canvas != nullptr && canvas->ActiveSelf();
}

void ButtonAdsFactory::ShowCanvas(bool shown) {
  if (auto* canvas = _canvas.TryGet()) canvas->SetActive(shown);
}

void ButtonAdsFactory::GamePause() {
  engine::Time::SetTimeScale(0);
  engine::AudioListener::SetPause(true);
}

void ButtonAdsFactory::GameContinue() {
  engine::Time::SetTimeScale(1);
  if (SoundManager::OnSounds) engine::AudioListener::SetPause(false);
}

void ButtonAdsFactory::EnableButton() {
  SetTargetScale(DefaultScale());
  if (auto* c = _collider.TryGet()) c->SetEnabled(true);
}

void ButtonAdsFactory::DisableButton() {
  SetTargetScale(engine::Vector3::Zero());
  if (auto* c = _collider.TryGet()) c->SetEnabled(false);
}

void ButtonAdsFactory::CheckAdAvailable() { _available = Ads().IsRewardedVideoAvailable(); }

// [SECTION] notifications

void ButtonAdsFactory::SubscribeAvailabilityChangeEvent() {
  _subscribed = &Ads();
  if (_availabilityId == 0)
    _availabilityId = _subscribed->RewardedVideoAvailabilityChanged.Subscribe(
        [this](bool available) { RewardedVideoAvailabilityChangedEvent(available); });
}

void ButtonAdsFactory::UnsubscribeAvailabilityChangeEvent() {
  if (_availabilityId != 0 && _subscribed != nullptr) _subscribed->RewardedVideoAvailabilityChanged.Unsubscribe(_availabilityId);
  // Zeroing the id makes a second call harmless and lets the next WaitAvailableAd subscribe
  // afresh.
  _availabilityId = 0;
}

// Opened, started, ended, rewarded and clicked need nothing from the pad: the reward is granted on
// close, also for a video skipped before its end.
void ButtonAdsFactory::SubscribeRewardEvents() {
  _subscribed = &Ads();
  platform::IronSource& ads = *_subscribed;
  if (_closedId == 0) _closedId = ads.RewardedVideoAdClosed.Subscribe([this] { RewardedVideoAdClosedEvent(); });
  if (_showFailedId == 0)
    _showFailedId = ads.RewardedVideoAdShowFailed.Subscribe(
        [this](const platform::IronSourceError&) { RewardedVideoAdShowFailedEvent(); });
}

void ButtonAdsFactory::UnsubscribeRewardEvents() {
  if (_subscribed != nullptr) {
    if (_closedId != 0) _subscribed->RewardedVideoAdClosed.Unsubscribe(_closedId);
    if (_showFailedId != 0) _subscribed->RewardedVideoAdShowFailed.Unsubscribe(_showFailedId);
  }
  _closedId = _showFailedId = 0;
}

void ButtonAdsFactory::RewardedVideoAvailabilityChangedEvent(bool available) {
  if (!available || _currentState != State::WaitAvailableAd) return;
  _available = true;
  SetCurrentState(State::AvailableForStart);
}

void ButtonAdsFactory::RewardedVideoAdClosedEvent() {
  // The close button leaves the reward subscriptions in place, so a video closing after the pad
  // has gone back to WaitTimer still arrives here and grants nothing.
  if (_currentState == State::ShowingAds) SetCurrentState(State::Reward);
}

void ButtonAdsFactory::RewardedVideoAdShowFailedEvent() {
  if (_currentState == State::ShowingAds) SetCurrentState(State::RewardError);
}

}  // namespace game
