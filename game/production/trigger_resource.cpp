/*
 * Filters entering colliders by layer and passes the item found on the same object to the player's
 * stack, which decides whether to take it.
 */
#include "game/production/trigger_resource.hpp"

#include <stdexcept>
#include <string>

#include "game/production/resource.hpp"
#include "game/production/stack_controller.hpp"

namespace game {


void TriggerResource::OnTriggerEntered(engine::Collider& other) {
  // Other layers leave quietly, so the errors below concern colliders that claim to be items.
  if (!_layerMask.Contains(other.GetGameObject().Layer())) return;
  auto* resource = other.GetGameObject().GetComponent<Resource>();
  if (resource == nullptr)
    throw std::logic_error("TriggerResource: collider of '" + other.GetGameObject().Name() +
                           "' is on a resource layer but has no Resource");
  if (!_playerData) throw std::logic_error("TriggerResource '" + GetGameObject().Name() + "' has no player data (Init)");
  _playerData->Stack().AddStack(*resource);
}

}  // namespace game
