/*
 * Runs the character's state machine and connects the parts it steers. Init hands out the shared
 * player data; from then on Tick runs the handler of the current state, and SetCurrentState is the
 * one place where a state is left and entered. Movement is measured in the physics step by
 * PlayerMovement and only read here. Harvest blows arrive from the animation through
 * OnAnimationEvent, not from Tick. The object being worked on lives in _interactionObject, which
 * is set by the search in Idle and cleared on the way out of work.
 */
#include "game/character/player_controller.hpp"

#include <stdexcept>

#include "engine/core/game_object.hpp"
#include "engine/core/time.hpp"
#include "game/core/game_events.hpp"
#include "game/core/sound_manager.hpp"

namespace game {

std::string_view PlayerController::ToString(States state) {
  switch (state) {
    case States::Idle: return "Idle";
    case States::Run: return "Run";
    case States::Painting: return "Painting";
    case States::Gathering: return "Gathering";
  }
  return "";
}

void PlayerController::SetHitPower(int power) {
  if (power < 1) throw std::invalid_argument("PlayerController _hitPower must be at least 1");
  _hitPower = power;
}

void PlayerController::SetClips(std::shared_ptr<engine::AudioClip> move, std::shared_ptr<engine::AudioClip> hit,
                                std::shared_ptr<engine::AudioClip> paint) {
  _audioClipMove = std::move(move);
  _audioClipHit = std::move(hit);
  _audioClipPaint = std::move(paint);
}

void PlayerController::SetParts(FlaskController* flask, PlayerAnim* anim, PlayerMovement* movement, PlayerTrigger* trigger,
                                StackController* stack, TriggerResource* triggerResource, engine::AudioSource* audioSource) {
  _flask = flask;
  _anim = anim;
  _movement = movement;
  _trigger = trigger;
  _stack = stack;
  _triggerResource = triggerResource;
  _audioSource = audioSource;
}

void PlayerController::Init(JoystickVirtual& joystick, ScoreManager& scoreManager, std::shared_ptr<PlayerData> data) {
  if (data == nullptr) throw std::invalid_argument("PlayerController.Init: no player data");
  _joystick = engine::Ref<JoystickVirtual>(&joystick);
  _data = data;
  // The data gets its flask and stack before it is passed on, because parts reach them through it,
  // as PlayerAnim does for the spray colour. The parts must already be set: all but the pick-up
  // trigger are used without a check.
  data->SetFlask(_flask.Get());
  data->SetStack(_stack.Get());
  _stack->Init(scoreManager);
  _flask->Init(data);
  _anim->Init(data);
  _movement->Init(joystick);
  _trigger->Init(data);
  if (auto* pickup = _triggerResource.TryGet()) pickup->Init(data);
}

void PlayerController::SetCurrentState(States state) {
  // Re-entering a state would restart its clip, sound and timer. The character begins in Idle with
  // _timeStay at 0, so its first search does not wait for kStayDelay.
  if (state == _currentState) return;
  // Exit actions put the tool away and drop the object. The paint loop is not stopped here: Idle
  // stops the source and Run puts its own clip on it.
  if (_currentState == States::Gathering) {
    _anim->DisableSickle();
    _interactionObject = nullptr;
  } else if (_currentState == States::Painting) {
    _anim->DisableGun();
    _interactionObject = nullptr;
  }
  _currentState = state;
  switch (state) {
    case States::Idle:
      _timeStay = kStayDelay;
      _anim->PlayAnimation(PlayerAnim::kIdle, 0);
      if (auto* source = _audioSource.TryGet()) source->Stop();
      _interactionObject = nullptr;
      break;
    case States::Run:
      // The speed is set before the clip starts, so Run begins at the current pace rather than the
      // one left from the previous run.
      _anim->SetRunSpeedNormalized(_movement->VelocityMagnitude());
      _anim->PlayAnimation(PlayerAnim::kRun, 0);
      PlayClip(_audioClipMove, true);
      _interactionObject = nullptr;
      break;
    case States::Painting:
      _anim->PlayAnimation(PlayerAnim::kGunColor, 0.1f);
      _anim->EnableGun();
      // Restarts the wait before painting. With 0.2 s and frames of 0.06 s the timer goes 0.14,
      // 0.08, 0.02, -0.04, so the fourth tick paints, and so does each later one, as nothing
      // resets it until the next entry.
      _timeAction = _delayAction;
      PlayClip(_audioClipPaint, true);
      break;
    case States::Gathering:
      _anim->PlayAnimation(PlayerAnim::kHits, 0);
      _anim->EnableSickle();
      break;
  }
  if (GameEvents::IsHeard()) {  // state changes are frequent: no line's tree when no one reads it
    const engine::Vector3 p = GetTransform().Position();
    GameEvents::Write("PlayerState", {{"state", ToString(state)}, {"position", {p.x, p.y, p.z}}});
  }
}

void PlayerController::Tick() {
  switch (_currentState) {
    case States::Idle: StateIdle(); break;
    case States::Run: StateRun(); break;
    case States::Painting: StatePainting(); break;
    case States::Gathering: StateGathering(); break;
  }
}

void PlayerController::CheckMovement() {
  // A stick offset of 0.05 only turns the body and leaves the state alone; from 0.1 on,
  // PlayerMovement reports at least 0.8, well clear of this threshold.
  if (_movement->VelocityMagnitude() >= MinPlayerVelocityMagnitudeForRun) SetCurrentState(States::Run);
}

void PlayerController::StateIdle() {
  _timeStay -= engine::Time::DeltaTime();
  if (_timeStay < 0) {
    InteractionObject* found = _trigger->FindObject();
    // Stored before the state changes, since Painting and Gathering take their object from this
    // field and their entry actions leave it as it is.
    _interactionObject = found;
    if (found != nullptr) {
      if (found->CurrentState() == InteractionObject::State::Collecting) SetCurrentState(States::Gathering);
      else if (found->CurrentState() == InteractionObject::State::Painting) SetCurrentState(States::Painting);
    }
  }
  // Checked last, so a moving stick wins over work chosen in the same tick: Run then puts the tool
  // away again and clears the object.
  CheckMovement();
}

void PlayerController::StateRun() {
  _anim->SetRunSpeedNormalized(_movement->VelocityMagnitude());
  if (_movement->VelocityMagnitude() < MinPlayerVelocityMagnitudeForRun) SetCurrentState(States::Idle);
}

void PlayerController::TurnToObject() {
  if (InteractionObject* object = _interactionObject.TryGet())
    _movement->Rotate(object->GetTransform().Position() - GetTransform().Position());
}

void PlayerController::StatePainting() {
  TurnToObject();
  _timeAction -= engine::Time::DeltaTime();
  _cooldownHaptic -= engine::Time::DeltaTime();
  if (_timeAction < 0) {
    InteractionObject* object = _interactionObject.TryGet();
    const float amount = _flask->GetPaint(_speedPaint);
    if (object != nullptr) {
      object->PaintObject(amount);
      // The cooldown counts down only while painting and is not reset on entry, so leaving and
      // resuming quickly does not give an extra pulse.
      if (SoundManager::OnVibration && _cooldownHaptic < 0) {
        _cooldownHaptic = 1;
        SoundManager::PlayHaptic(platform::HapticPattern::LightImpact);
      }
      // The object may leave Painting through PaintObject. CheckState then gets the colour and the
      // remaining count, and the state is read again below, so painting goes on only if the object
      // is back in Painting.
      if (object->CurrentState() == InteractionObject::State::WaitingPainting) {
        const PaintData paint = _flask->Paint();
        object->CheckState(paint.TColor, paint.Count());
      }
    }
    if (amount == 0 || object == nullptr || object->CurrentState() != InteractionObject::State::Painting)
      SetCurrentState(States::Idle);
  }
  CheckMovement();
}

void PlayerController::StateGathering() {
  TurnToObject();
  CheckMovement();
}

void PlayerController::HitPlayEvent() {
  PlayClip(_audioClipHit, false);
  SoundManager::PlayHaptic(platform::HapticPattern::SoftImpact);
  // Invoke returns true when the harvest is over. Without an object the blow still sounds but
  // takes nothing.
  if (InteractionObject* object = _interactionObject.TryGet())
    if (object->ResourceMining.Invoke(_hitPower)) SetCurrentState(States::Idle);
}

void PlayerController::OnAnimationEvent(const engine::AnimationEvent& e) {
  if (e.functionName == PlayerAnim::kHitEvent) HitPlayEvent();
}

void PlayerController::MovementToRescueObject(engine::Transform& target) {
  // With a target set, PlayerMovement no longer reads the joystick, so the walk continues while it
  // is hidden.
  if (auto* joystick = _joystick.TryGet()) joystick->GetGameObject().SetActive(false);
  _movement->AddTarget(target);
  GetTransform().SetParent(&target, true);
}

void PlayerController::PlayClip(const std::shared_ptr<engine::AudioClip>& clip, bool isLoop) {
  auto* source = _audioSource.TryGet();
  // The audio source is optional; without one the character is silent and its states work as
  // usual.
  if (source == nullptr) return;
  source->Stop();
  source->loop = isLoop;
  source->clip = clip;
  source->Play();
}

}  // namespace game
