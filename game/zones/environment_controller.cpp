/*
 * Counts dissolved zones down and, once none is left, activates the rescue object before calling
 * EnableObject(0) on it.
 */
#include "game/zones/environment_controller.hpp"

#include "engine/core/game_object.hpp"
#include "engine/log/log.hpp"

namespace game {

void EnvironmentController::OnStart() {
  if (!_rescueObject) engine::Log::Error(kNoRescueMessage);
}

void EnvironmentController::SubCountZone() {
  --_countZone;
  if (_countZone > 0) return;
  if (InteractionObject* rescue = _rescueObject.TryGet()) {
    rescue->GetGameObject().SetActive(true);
    rescue->EnableObject(0);
  }
}

}  // namespace game
