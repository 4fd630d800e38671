#pragma once
// PlayerTrigger: the character's proximity search for a paintable object to work on. A sphere of
// `_radius` around the trigger on the paintable layers, into a buffer of five colliders (at most five
// are looked at); the first reported object that, offered the flask's colour and amount, is then
// Painting or Collecting is the one. Every collider on those layers must carry an InteractionObject
// (std::logic_error naming it otherwise). Main thread only.
#include <array>
#include <memory>

#include "engine/core/world.hpp"
#include "engine/physics/collider.hpp"
#include "engine/physics/layer_mask.hpp"
#include "game/painting/interaction_object.hpp"
#include "game/player/player_data.hpp"

namespace game {

class PlayerTrigger : public engine::Component {
 public:
  static constexpr size_t kBufferSize = 5;

  void Init(std::shared_ptr<PlayerData> data) { _playerData = std::move(data); }
  // The object to work on, or nullptr.
  InteractionObject* FindObject();

  // Editor values.
  float Radius() const { return _radius; }
  void SetRadius(float radius) { _radius = radius; }
  engine::LayerMask LayerMaskValue() const { return _layerMask; }
  void SetLayerMask(engine::LayerMask mask) { _layerMask = mask; }

 private:
  float _radius = 1.5f;
  engine::LayerMask _layerMask;
  std::array<engine::Ref<engine::Collider>, kBufferSize> _colliders;
  std::shared_ptr<PlayerData> _playerData;
};

}  // namespace game
