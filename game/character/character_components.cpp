/*
 * Ties the scene-file names of the four character components to their C++ types, and each field
 * key to the setter that receives its value. Values go in through setters, so the range checks
 * there also cover scene data. Nothing here wires the parts to each other or starts them;
 * PlayerController::Init does that later.
 */
#include "game/character/character_components.hpp"

#include "game/character/player_controller.hpp"

namespace game {

void RegisterCharacterComponents(engine::ComponentRegistry& r) {
  // The quoted keys are the contract with scene files: a setter can be renamed freely, a key
  // cannot. A _hitPower of 0 makes SetHitPower throw.
  r.Register<PlayerController>("PlayerController")
      .Field("_speedPaint", &PlayerController::SetSpeedPaint)
      .Field("_hitPower", &PlayerController::SetHitPower)
      .Field("_delayAction", &PlayerController::SetDelayAction)
      .Field("_flask", &PlayerController::SetFlask)
      .Field("_anim", &PlayerController::SetAnim)
      .Field("_movement", &PlayerController::SetMovement)
      .Field("_trigger", &PlayerController::SetTrigger)
      .Field("_stack", &PlayerController::SetStack)
      .Field("_triggerResource", &PlayerController::SetTriggerResource)
      .Field("_audioSource", &PlayerController::SetAudioSource)
      .Field("_audioClipMove", &PlayerController::SetAudioClipMove)
      .Field("_audioClipHit", &PlayerController::SetAudioClipHit)
      .Field("_audioClipPaint", &PlayerController::SetAudioClipPaint);
  r.Register<PlayerMovement>("PlayerMovement")
      .Field("_speed", &PlayerMovement::SetSpeed)
      .Field("_layerGround", &PlayerMovement::SetLayerGround);
  r.Register<PlayerAnim>("PlayerAnim")
      .Field("_gun", &PlayerAnim::SetGun)
      .Field("_particleGun", &PlayerAnim::SetParticleGun)
      .Field("_sickle", &PlayerAnim::SetSickle);
  r.Register<PlayerTrigger>("PlayerTrigger")
      .Field("_radius", &PlayerTrigger::SetRadius)
      .Field("_layerMask", &PlayerTrigger::SetLayerMask);
}

}  // namespace game
