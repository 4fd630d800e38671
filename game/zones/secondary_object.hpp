#pragma once
// SecondaryObject: a decoration standing on a tile (a stone, a fence, a flower bed). At creation it
// finds the tile within 1 unit on the tile layers, hands it its renderers (so it grows in and
// dissolves with the tile) and becomes a child of the first collider found. Without a tile it stays
// where it is, keeping its own look. Optionally turned to a random angle about the vertical axis.
#include <vector>

#include "engine/core/world.hpp"
#include "engine/physics/layer_mask.hpp"
#include "engine/render/renderer.hpp"

namespace game {

class SecondaryObject : public engine::Component {
 public:
  static constexpr float kSearchRadius = 1;

  // The renderer list's room is taken as the level is built, not when the object first shows.
  SecondaryObject() { _renderers.reserve(8); }

  void SetRandomRotateStartPosition(bool random) { _randomRotateStartPosition = random; }
  void SetLayerMask(engine::LayerMask mask) { _layerMask = mask; }
  bool RandomRotateStartPosition() const { return _randomRotateStartPosition; }
  engine::LayerMask LayerMaskValue() const { return _layerMask; }

 protected:
  void OnCreate() override;

 private:
  bool _randomRotateStartPosition = false;
  engine::LayerMask _layerMask;
  std::vector<engine::MeshRenderer*> _renderers;
};

}  // namespace game
