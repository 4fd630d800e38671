/*
 * Names the layers from one table, and sets a name only where the current one differs, so repeated
 * calls write nothing.
 */
#include "game/core/game_layers.hpp"
#include <utility>

namespace game {

void GameLayers::Register() {
  static constexpr std::pair<int, const char*> kNames[] = {
      {Player, "Player"}, {Resource, "Resource"}, {Paintable, "Paintable"}, {Ground, "Ground"}};
  for (const auto& [layer, name] : kNames)
    if (engine::LayerMask::LayerToName(layer) != name) engine::LayerMask::SetLayerName(layer, name);
}

}  // namespace game
