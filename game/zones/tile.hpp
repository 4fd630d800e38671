#pragma once
// Tile: a piece of a zone's ground. It grows in from scale 0 when its zone opens, and its renderers
// (its own first, then those of the decorations standing on it) take the zone's dissolve through
// "_Fill" (0..1). Main thread only.
#include <span>
#include <vector>

#include "engine/core/world.hpp"
#include "engine/render/renderer.hpp"
#include "engine/routine/routine.hpp"

namespace game {

class Tile : public engine::Component {
 public:
  // Squared distance below which a grow-in has arrived.
  static constexpr float kArrivedSqr = 1e-10f;

  // The renderer list's room is taken as the level is built, not when the tile first shows in play.
  // So is the room of its grow-in in the routine pool (enough for every tile there is to grow in at
  // once), so a zone opening in play does not take its tiles' routines from the heap.
  Tile();
  ~Tile() override;

  void AddSecondaryRenderer(std::span<engine::MeshRenderer* const> renderers);
  // "_Fill" = value on every renderer of the tile, through one property block.
  void SetMaterialFiil(float value);
  // Starts the grow-in: scale 0, then towards 1 at `_speedAnim` per second.
  void Spawn();
  static engine::Routine SpawnTile(engine::Ref<Tile> self);

  // Editor values.
  void SetRendererTile(engine::MeshRenderer* renderer) { _rendererTile = engine::Ref<engine::MeshRenderer>(renderer); }
  void SetSpeedAnim(float unitsPerSecond) { _speedAnim = unitsPerSecond; }
  float SpeedAnim() const { return _speedAnim; }
  const std::vector<engine::Ref<engine::MeshRenderer>>& Renderers() const { return _renderers; }

 protected:
  void OnCreate() override;

 private:
  engine::Ref<engine::MeshRenderer> _rendererTile;
  float _speedAnim = 2;
  std::vector<engine::Ref<engine::MeshRenderer>> _renderers;
  engine::MaterialPropertyBlock _propertyBlock;
};

}  // namespace game
