/*
 * Builds the character's animator states and switches its tools on and off as PlayerController
 * changes state. Init must come before an animation call, since it fetches the animator that those
 * calls dereference. Gun, spray and sickle are optional: a missing one is skipped.
 */
#include "game/character/player_anim.hpp"

#include <stdexcept>

#include "engine/core/game_object.hpp"
#include "game/paint/flask_controller.hpp"

namespace game {

int PlayerAnim::RunSpeed() {
  // The static local hashes the name once, on the first call, so per-frame updates do not repeat
  // it.
  static const int id = engine::Animator::StringToHash("RunSpeed");
  return id;
}

std::shared_ptr<engine::AnimatorController> PlayerAnim::MakeController() {
  auto controller = std::make_shared<engine::AnimatorController>();
  controller->AddState({.name = std::string(kIdle), .length = 1})
      .AddState({.name = std::string(kRun), .length = 0.6f, .speedParameter = "RunSpeed"})
      .AddState({.name = std::string(kGunColor), .length = 1})
      .AddState({.name = std::string(kHits),
                 .length = 0.8f,
                 .events = {{.functionName = std::string(kHitEvent), .time = 0.4f}}})
      .AddFloat("RunSpeed");
  return controller;
}

void PlayerAnim::Init(std::shared_ptr<PlayerData> data) {
  _playerData = std::move(data);
  auto* animator = GetComponent<engine::Animator>();
  if (animator == nullptr) throw std::logic_error("PlayerAnim on '" + GetGameObject().Name() + "' needs an Animator");
  _animator = engine::Ref<engine::Animator>(animator);
}

void PlayerAnim::PlayAnimation(std::string_view name, float transition) { _animator->CrossFade(name, transition); }

void PlayerAnim::EnableGun() {
  // The gun goes first because the player template hangs the spray under it, so its parent is
  // active when Play is called.
  if (auto* gun = _gun.TryGet()) gun->SetActive(true);
  if (auto* spray = _particleGun.TryGet()) {
    // The colour is read on each call, so a flask whose paint has changed shows at the next
    // painting. Before Init there is no data and the default colour is used.
    engine::Color paint = _playerData != nullptr ? _playerData->Flask().Paint().CColor : engine::Color{};
    spray->colorOverLifetime.SetRange(paint, engine::Color{paint.r, paint.g, paint.b, 0.1f});
    spray->Play();
  }
}

void PlayerAnim::DisableGun() {
  if (auto* gun = _gun.TryGet()) gun->SetActive(false);
  if (auto* spray = _particleGun.TryGet()) {
    spray->Stop();
    spray->Clear();
  }
}

void PlayerAnim::EnableSickle() {
  if (auto* sickle = _sickle.TryGet()) sickle->SetActive(true);
}

void PlayerAnim::DisableSickle() {
  if (auto* sickle = _sickle.TryGet()) sickle->SetActive(false);
}

void PlayerAnim::SetRunSpeedNormalized(float movementDirectionInput) { _animator->SetFloat(RunSpeed(), movementDirectionInput); }

}  // namespace game
