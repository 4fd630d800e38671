#pragma once
// ButtonAdsFactory: the rewarded-video pad under a production factory. After a cooldown it asks the
// ad SDK for a rewarded video and, once one is available, shows itself; when the player stands still
// on it the game pauses and the offer (the factory's input resource, show and close buttons) comes
// up; a video watched to its close grants `_rewardResource` input resources to the factory. After
// `_maxCountImpressions` rewards the pad removes itself.
//
//   WaitTimer -(cooldown over)-> WaitAvailableAd -(video available)-> AvailableForStart (pad shown)
//   -(player stands still)-> PrepareForShowAds (paused, pad hidden) -(one frame)-> ShowingAds (offer)
//   -(video closed)-> Reward -> WaitTimer | Destroy;  -(show failed)-> RewardError -> WaitAvailableAd;
//   close button: game resumed, WaitTimer, nothing granted.
//
// Every state change runs at once, inside the assignment (a change made by an entry action runs to
// its end before the outer one goes on); only PrepareForShowAds waits a frame. Each stored state is
// written to the --events log as AdPadState. While the offer is up the game runs at time scale 0 with
// the global audio pause on; resuming lifts the audio pause only while the user's sound switch is on.
//
// The pad talks only to the SDK's rewarded-video calls and notifications. Each handler is subscribed
// at most once and every subscription is released when the pad is destroyed, so no handler runs after
// its pad is gone. A pad whose parent has no FactoryProduction writes an error line and stays hidden.
// Main thread only.
#include <cstdint>
#include <string_view>

#include "engine/core/event.hpp"
#include "engine/core/world.hpp"
#include "engine/physics/collider.hpp"
#include "engine/task/task.hpp"
#include "engine/ui/ui_elements.hpp"
#include "game/core/i_tick.hpp"
#include "game/factories/factory_production.hpp"
#include "game/factories/zone_trigger.hpp"

namespace platform {
class IronSource;
}

namespace game {

class ButtonAdsFactory : public ZoneTrigger, public ITick {
 public:
  enum class State : int32_t {
    Unknown = 0,
    WaitTimer = 1,
    WaitAvailableAd = 2,
    AvailableForStart = 3,
    PrepareForShowAds = 4,
    ShowingAds = 5,
    Reward = 6,
    RewardError = 7,
    Destroy = 8,
  };
  static std::string_view ToString(State state);
  static constexpr float kDestroyDelay = 0.1f;  // seconds of game time before a spent pad goes

  State CurrentState() const { return _currentState; }
  // Starts the change to `state` (see the top of this file).
  void SetCurrentState(State state);

  void Tick() override;

  // Bound to the offer's show button: asks the SDK to show a rewarded video, whatever the state.
  void OnClickShowADS();
  // Bound to the offer's close button: resumes the game and starts the cooldown again.
  void OnClickCloseADS();

  void GamePause();  // time scale 0, global audio pause on
  void GameContinue();
  void EnableButton();
  void DisableButton();
  void CheckAdAvailable();

  // Editor values.
  void SetCooldownAds(float seconds) { _cooldownAds = seconds; }
  void SetRewardResource(int count) { _rewardResource = count; }
  void SetMaxCountImpressions(int count) { _maxCountImpressions = count; }
  void SetIconResource(engine::Image* icon) { _iconResource = engine::Ref<engine::Image>(icon); }
  // The offer: a canvas object under the pad with the icon and the two buttons.
  void SetCanvas(engine::GameObject* canvas) { _canvas = engine::Ref<engine::GameObject>(canvas); }

  // Run-time state (inspection, tests, the autoplay bot).
  bool Available() const { return _available; }
  int CountImpressions() const { return _countImpressions; }
  float CurrentTime() const { return _currentTime; }
  float CooldownAds() const { return _cooldownAds; }
  engine::Ref<FactoryProduction> Factory() const { return _factory; }
  engine::Ref<engine::GameObject> Canvas() const { return _canvas; }
  bool OfferShown() const;

 protected:
  void OnCreate() override;
  void OnStart() override;
  void OnDestroyed() override;
  void ActionStayTrigger() override;
  void OnTriggerExited(engine::Collider& other) override;

 private:
  void ChangeState(State state);
  void Enter(State state);
  void ShowCanvas(bool shown);
  void SubscribeAvailabilityChangeEvent();
  void UnsubscribeAvailabilityChangeEvent();
  void SubscribeRewardEvents();
  void UnsubscribeRewardEvents();
  void RewardedVideoAvailabilityChangedEvent(bool available);
  void RewardedVideoAdClosedEvent();
  void RewardedVideoAdShowFailedEvent();
  static engine::Task<> PrepareForShow(engine::Ref<ButtonAdsFactory> self);

  float _cooldownAds = 5;
  int _rewardResource = 10;
  int _maxCountImpressions = 1;
  engine::Ref<engine::Image> _iconResource;
  engine::Ref<engine::GameObject> _canvas;
  bool _available = false;
  engine::Ref<engine::Collider> _collider;
  int _countImpressions = 0;
  State _currentState = State::Unknown;
  float _currentTime = 0;
  engine::Ref<FactoryProduction> _factory;

  // The SDK the handlers were added to (a world service, which outlives every object of its world),
  // and the subscriptions to its notifications; 0 when not subscribed.
  platform::IronSource* _subscribed = nullptr;
  engine::SubscriptionId _availabilityId = 0;
  engine::SubscriptionId _closedId = 0, _showFailedId = 0;
};

}  // namespace game
