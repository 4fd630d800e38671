/*
 * Runs the rescue object from hidden to shown, painted and swimming away. Showing it starts a
 * routine that grows the model while its camera has raised priority; the Painted event then sends
 * the player to the end point and starts a second routine, which announces the completed level and
 * moves the object.
 */
#include "game/level/rescue_object.hpp"

#include <algorithm>

#include "engine/core/game_object.hpp"
#include "engine/core/time.hpp"
#include "game/character/player_controller.hpp"
#include "game/core/game_events.hpp"
#include "game/core/signal_manager.hpp"
#include "game/core/signals.hpp"
#include "game/core/sound_manager.hpp"

namespace game {

void RescueObject::OnCreate() {
  _camera = engine::Ref<engine::VirtualCamera>(GetComponentInChildren<engine::VirtualCamera>(true));
  _propertyBlock = engine::MaterialPropertyBlock{};
  SetState(State::WaitingPainting);
  GetGameObject().SetActive(false);
}

// The subscription lasts only while the object is active; the kept id lets deactivation remove
// exactly this one, so reactivating doesn't handle a painting twice.
void RescueObject::OnActivated() {
  _paintedId = Painted.Subscribe([this] { PaintedFinalObject(); });
}

void RescueObject::OnDeactivated() {
  Painted.Unsubscribe(_paintedId);
  _paintedId = 0;
}

void RescueObject::EnableObject(float) {
  engine::StartRoutine(*this, Show(engine::Ref<RescueObject>(this)));
  if (auto* camera = _camera.TryGet()) camera->SetPriority(kShowPriority);
  GameEvents::WritePlain("RescueShown");
}

engine::Routine RescueObject::Show(engine::Ref<RescueObject> self) {
  engine::Transform& model = self->RequireRenderer().GetTransform();
  // Read before the model is shrunk to zero, since the growth curve multiplies this original
  // scale.
  const engine::Vector3 scale = model.LocalScale();
  model.SetLocalScale(engine::Vector3::Zero());
  co_yield engine::WaitForSeconds{self->_delay};
  float t = 0;
  while (t < 1) {
    // The clamp makes the last step evaluate the curve at exactly 1, whatever the frame time.
    t = std::clamp(t + engine::Time::DeltaTime() * self->_speedScale, 0.0f, 1.0f);
    model.SetLocalScale(scale * self->_totalScale.Evaluate(t));
    co_yield nullptr;
  }
  // Holds the camera on the full-grown model before giving up its priority.
  co_yield engine::WaitForSeconds{self->_delay};
  if (auto* camera = self->_camera.TryGet()) camera->SetPriority(0);
}

void RescueObject::PaintedFinalObject() {
  SoundManager::PlayHaptic(platform::HapticPattern::Success);
  if (_audioClip != nullptr) SoundManager::PlaySound(_audioClip, false);
  GetGameObject().SetLayer(0);
  GameEvents::WritePlain("RescuePainted");
  if (auto* player = engine::FindFirstObjectOfType<PlayerController>())
    if (auto* point = _pointEndPosition.TryGet()) player->MovementToRescueObject(*point);
  engine::StartRoutine(*this, Swim(engine::Ref<RescueObject>(this)));
}

engine::Routine RescueObject::Swim(engine::Ref<RescueObject> self) {
  co_yield engine::WaitForSeconds{kLevelCompletedDelay};
  // Sent before the movement starts, so listeners run while the object is still in place.
  SignalManager::Send(LevelCompleted{});
  float t = 0;
  while (t < self->_timeAnim) {
    t += engine::Time::DeltaTime();
    engine::Transform& tr = self->GetTransform();
    // t counts seconds, but the curve is read only up to 1: with _timeAnim 4, the last three
    // seconds keep the curve's end speed. The length of _direction scales the speed too.
    tr.SetPosition(tr.Position() + self->_direction * self->_speed.Evaluate(std::clamp(t, 0.0f, 1.0f)) * engine::Time::DeltaTime());
    co_yield nullptr;
  }
}

}  // namespace game
