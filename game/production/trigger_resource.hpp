#pragma once
// TriggerResource: the player's pick-up trigger. A collider on the resource layers entering it puts
// its item on the player's stack (PlayerData::Stack). Items are pickable only while lying on the
// ground: their colliders are off while they grow, fall, ride or fly.
#include <memory>

#include "engine/core/world.hpp"
#include "engine/physics/collider.hpp"
#include "engine/physics/layer_mask.hpp"
#include "game/player/player_data.hpp"
#include "game/production/resource.hpp"

namespace game {

class TriggerResource : public engine::Component {
 public:
  // The layers of resource items (editor value); Resource::kLayer by default.
  engine::LayerMask LayerMaskValue() const { return _layerMask; }
  void SetLayerMask(engine::LayerMask mask) { _layerMask = mask; }

  // Keeps the shared player data (when the player is set up).
  void Init(std::shared_ptr<PlayerData> data) { _playerData = std::move(data); }

 protected:
  // A collider on the mask's layers hands its Resource to the stack. One without a Resource, or a
  // trigger without player data, throws std::logic_error naming it (logged by the hook guard).
  void OnTriggerEntered(engine::Collider& other) override;

 private:
  engine::LayerMask _layerMask = engine::LayerMask::FromLayers({Resource::kLayer});
  std::shared_ptr<PlayerData> _playerData;
};

}  // namespace game
