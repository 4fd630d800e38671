/*
 * Turns trigger events into a paced action and a window animation. Enter and exit only choose the
 * target scale, which TickLate eases towards, while staying inside drives the cooldown and
 * ActionStayTrigger. Colliders outside the layer mask are ignored in all three events.
 */
#include "game/factories/zone_trigger.hpp"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "engine/core/game_object.hpp"
#include "engine/core/time.hpp"
#include "game/core/sound_manager.hpp"

namespace game {

void ZoneTrigger::SetWindow(engine::Transform* window) {
  _window = engine::Ref<engine::Transform>(window);
  // Before OnCreate only the reference is stored, and OnCreate then reads the scale and sprite
  // itself.
  if (_createdPad) TakeWindow();
}

void ZoneTrigger::SetDelay(float seconds) {
  if (!(seconds >= 0) || !std::isfinite(seconds)) throw std::invalid_argument("ZoneTrigger delay must be at least 0");
  _delay = seconds;
}

engine::SpriteRenderer* ZoneTrigger::SpriteWindow() const { return _spriteWindow.TryGet(); }

void ZoneTrigger::OnCreate() {
  _createdPad = true;
  TakeWindow();
}

void ZoneTrigger::TakeWindow() {
  auto* window = _window.TryGet();
  if (window == nullptr) return;
  _defaultScale = _targetScale = window->LocalScale();
  _spriteWindow = engine::Ref<engine::SpriteRenderer>(window->GetGameObject().GetComponent<engine::SpriteRenderer>());
}

bool ZoneTrigger::InMask(const engine::Collider& other) const {
  return _layerMask.Contains(other.GetGameObject().Layer());
}

PlayerData& ZoneTrigger::RequireData() const {
  if (!_playerData) throw std::logic_error("ZoneTrigger '" + GetGameObject().Name() + "': _playerData is not set");
  return *_playerData;
}

void ZoneTrigger::OnTriggerEntered(engine::Collider& other) {
  if (!InMask(other)) return;
  // Scaled from the default, not from the current size, so repeated entries do not compound.
  _targetScale = _defaultScale * _ratioScale;
  if (_enterZoneClip) SoundManager::PlaySound(_enterZoneClip, false);
}

void ZoneTrigger::OnTriggerStaying(engine::Collider& other) {
  if (!InMask(other)) return;
  _cooldown -= engine::Time::FixedDeltaTime();
  // The step is subtracted before this test, so a delay of 0 still fires on each step the player
  // stands still.
  if (!RequireData().IsMove() && _cooldown < 0) {
    _cooldown = _delay;
    ActionStayTrigger();
  }
}

void ZoneTrigger::OnTriggerExited(engine::Collider& other) {
  if (!InMask(other)) return;
  _targetScale = _defaultScale;
}

void ZoneTrigger::TickLate() {
  auto* window = _window.TryGet();
  if (window == nullptr) return;
  // The clamp prevents overshoot after a long frame: 0.02 s covers a tenth of the remaining
  // distance, while 0.3 s would give 1.5 and is held at 1.
  float t = std::clamp(engine::Time::DeltaTime() * kWindowEaseRate, 0.0f, 1.0f);
  window->SetLocalScale(engine::Vector3::Lerp(window->LocalScale(), _targetScale, t));
}

}  // namespace game
