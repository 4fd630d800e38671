#pragma once
// The game's named object layers. Level files and templates name them; code tests masks with them.
//   Player 8     the character (pads and pick-up triggers look for it)
//   Resource 9   resource items lying on the ground (game::Resource::kLayer)
//   Paintable 10 paintable objects (the character's proximity search)
//   Ground 11    walkable ground (the character's ground probes)
#include <utility>

#include "engine/physics/layer_mask.hpp"

namespace game {

struct GameLayers {
  static constexpr int Player = 8;
  static constexpr int Resource = 9;
  static constexpr int Paintable = 10;
  static constexpr int Ground = 11;

  static engine::LayerMask PlayerMask() { return engine::LayerMask::FromLayers({Player}); }
  static engine::LayerMask ResourceMask() { return engine::LayerMask::FromLayers({Resource}); }
  static engine::LayerMask PaintableMask() { return engine::LayerMask::FromLayers({Paintable}); }
  static engine::LayerMask GroundMask() { return engine::LayerMask::FromLayers({Ground}); }

  // Names the four layers ("Player", "Resource", "Paintable", "Ground"); a second call changes nothing.
  static void Register();
};

}  // namespace game
