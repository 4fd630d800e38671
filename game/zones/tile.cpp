/*
 * Collects a tile's renderers, writes the dissolve value to them, and grows the tile in with a
 * routine that moves its scale a little each frame.
 */
#include "game/zones/tile.hpp"

#include "engine/core/game_object.hpp"
#include "engine/core/time.hpp"

namespace game {

namespace {
size_t gTiles = 0;  // tiles alive (main thread only, like the objects)
}  // namespace

Tile::Tile() {
  _renderers.reserve(8);
  // The count already includes this tile, so the third one alive asks for room for 3 routines.
  engine::ReserveRoutines(SpawnTile(engine::Ref<Tile>()), ++gTiles);
}

Tile::~Tile() { --gTiles; }

void Tile::OnCreate() {
  // Inserted at the front because decorations may have added their renderers before this runs.
  _renderers.insert(_renderers.begin(), _rendererTile);
  _propertyBlock = engine::MaterialPropertyBlock{};
}

void Tile::AddSecondaryRenderer(std::span<engine::MeshRenderer* const> renderers) {
  for (engine::MeshRenderer* r : renderers) _renderers.emplace_back(r);
}

void Tile::SetMaterialFiil(float value) {
  for (const auto& ref : _renderers) {
    engine::MeshRenderer* r = ref.TryGet();
    if (r == nullptr) continue;
    r->GetPropertyBlock(_propertyBlock);
    _propertyBlock.SetFloat("_Fill", value);
    r->SetPropertyBlock(_propertyBlock);
  }
}

void Tile::Spawn() { engine::StartRoutine(*this, SpawnTile(engine::Ref<Tile>(this))); }

engine::Routine Tile::SpawnTile(engine::Ref<Tile> self) {
  engine::Transform& t = self->GetTransform();
  t.SetLocalScale(engine::Vector3::Zero());
  // From scale 0 to 1 on all axes is a distance of about 1.73, so at speed 2 the growth takes
  // about 0.87 s.
  while ((t.LocalScale() - engine::Vector3::One()).SqrMagnitude() >= kArrivedSqr) {
    t.SetLocalScale(engine::Vector3::MoveTowards(t.LocalScale(), engine::Vector3::One(),
                                                 engine::Time::DeltaTime() * self->_speedAnim));
    co_yield nullptr;
  }
}

}  // namespace game
