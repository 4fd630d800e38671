#pragma once
// PlayerController: the character's four-state machine, ticked once per rendered frame.
//   Idle       0.12 s after entering, looks every frame for an object: one to paint -> Painting, one
//              with grown items -> Gathering
//   Run        while the movement measures a magnitude of at least 0.1
//   Painting   turns to the object; `_delayAction` after entering, drains `_speedPaint` per second
//              from the flask into it (a light haptic at most once a second); an empty step, or an
//              object that takes no more of this colour, ends it
//   Gathering  turns to the object; the "Hits" clip's HitPlayEvent knocks `_hitPower` items off, and
//              the blow that takes the last one ends it
// From any state a magnitude of at least 0.1 switches to Run. Each change is written to the events
// log (game / PlayerState, with the state and position).
// Init wires the parts: the player data gets the flask and stack, the stack the HUD, the flask, the
// animation, the movement, the trigger and the pick-up trigger their data. Main thread only.
#include <cstdint>
#include <memory>
#include <string_view>

#include "engine/anim/animator.hpp"
#include "engine/audio/audio_clip.hpp"
#include "engine/audio/audio_source.hpp"
#include "engine/core/world.hpp"
#include "game/character/player_anim.hpp"
#include "game/character/player_movement.hpp"
#include "game/character/player_trigger.hpp"
#include "game/core/cached_behaviour.hpp"
#include "game/core/i_tick.hpp"
#include "game/paint/flask_controller.hpp"
#include "game/painting/interaction_object.hpp"
#include "game/player/joystick_virtual.hpp"
#include "game/player/player_data.hpp"
#include "game/production/score_manager.hpp"
#include "game/production/stack_controller.hpp"
#include "game/production/trigger_resource.hpp"

namespace game {

class PlayerController : public CachedBehaviour, public ITick, public engine::IAnimationEventReceiver {
 public:
  enum class States : int32_t { Idle = 0, Run = 1, Painting = 2, Gathering = 3 };
  static std::string_view ToString(States state);

  static constexpr float MinPlayerVelocityMagnitudeForRun = 0.1f;
  static constexpr float kStayDelay = 0.12f;  // seconds in Idle before looking for an object

  void Init(JoystickVirtual& joystick, ScoreManager& scoreManager, std::shared_ptr<PlayerData> data);

  States CurrentState() const { return _currentState; }
  // Runs the exit actions of the current state and the entry actions of the new one; setting the
  // current state does nothing.
  void SetCurrentState(States state);

  void Tick() override;
  void HitPlayEvent();
  // The end of the level: hides the joystick, walks to the target and rides along under it.
  void MovementToRescueObject(engine::Transform& target);
  void PlayClip(const std::shared_ptr<engine::AudioClip>& clip, bool isLoop);

  void StateIdle();
  void StateRun();
  void StatePainting();
  void StateGathering();
  void CheckMovement();

  InteractionObject* Object() const { return _interactionObject.TryGet(); }

  // Editor values and parts.
  void SetSpeedPaint(float unitsPerSecond) { _speedPaint = unitsPerSecond; }
  void SetHitPower(int power);  // at least 1, else std::invalid_argument
  void SetDelayAction(float seconds) { _delayAction = seconds; }
  void SetClips(std::shared_ptr<engine::AudioClip> move, std::shared_ptr<engine::AudioClip> hit,
                std::shared_ptr<engine::AudioClip> paint);
  void SetParts(FlaskController* flask, PlayerAnim* anim, PlayerMovement* movement, PlayerTrigger* trigger,
                StackController* stack, TriggerResource* triggerResource, engine::AudioSource* audioSource);
  void SetFlask(FlaskController* c) { _flask = c; }
  void SetAnim(PlayerAnim* c) { _anim = c; }
  void SetMovement(PlayerMovement* c) { _movement = c; }
  void SetTrigger(PlayerTrigger* c) { _trigger = c; }
  void SetStack(StackController* c) { _stack = c; }
  void SetTriggerResource(TriggerResource* c) { _triggerResource = c; }
  void SetAudioSource(engine::AudioSource* c) { _audioSource = c; }
  void SetAudioClipMove(std::shared_ptr<engine::AudioClip> clip) { _audioClipMove = std::move(clip); }
  void SetAudioClipHit(std::shared_ptr<engine::AudioClip> clip) { _audioClipHit = std::move(clip); }
  void SetAudioClipPaint(std::shared_ptr<engine::AudioClip> clip) { _audioClipPaint = std::move(clip); }
  int HitPower() const { return _hitPower; }
  float SpeedPaint() const { return _speedPaint; }
  float DelayAction() const { return _delayAction; }
  PlayerMovement& Movement() const { return *_movement; }
  PlayerAnim& Anim() const { return *_anim; }
  FlaskController& Flask() const { return *_flask; }
  StackController& Stack() const { return *_stack; }

 protected:
  void OnAnimationEvent(const engine::AnimationEvent& e) override;

 private:
  void TurnToObject();

  float _speedPaint = 4;
  int _hitPower = 1;
  float _delayStay = 0.1f;  // kept for the editor; the Idle wait is always kStayDelay
  float _delayAction = 0.2f;
  float _timeStay = 0;
  float _timeAction = 0;
  float _cooldownHaptic = 0;
  engine::Ref<FlaskController> _flask;
  engine::Ref<PlayerAnim> _anim;
  engine::Ref<PlayerMovement> _movement;
  engine::Ref<PlayerTrigger> _trigger;
  engine::Ref<StackController> _stack;
  engine::Ref<TriggerResource> _triggerResource;
  engine::Ref<engine::AudioSource> _audioSource;
  std::shared_ptr<engine::AudioClip> _audioClipMove, _audioClipHit, _audioClipPaint;
  std::shared_ptr<PlayerData> _data;
  engine::Ref<JoystickVirtual> _joystick;
  engine::Ref<InteractionObject> _interactionObject;
  States _currentState = States::Idle;
};

}  // namespace game
