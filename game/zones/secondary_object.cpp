#include "game/zones/secondary_object.hpp"

#include "engine/app/random.hpp"
#include "engine/core/game_object.hpp"
#include "engine/physics/physics.hpp"
#include "game/zones/tile.hpp"

namespace game {
namespace {
void CollectRenderers(engine::Transform& t, std::vector<engine::MeshRenderer*>& out) {
  for (const auto& c : t.GetGameObject().Components())
    if (c->IsAlive())
      if (auto* r = dynamic_cast<engine::MeshRenderer*>(c.get())) out.push_back(r);
  for (engine::Transform* child : t.Children()) CollectRenderers(*child, out);
}
}  // namespace

void SecondaryObject::OnCreate() {
  _renderers.clear();
  CollectRenderers(GetTransform(), _renderers);
  engine::Transform& t = GetTransform();
  if (_randomRotateStartPosition) {
    // Any yaw is as good as another, so the drawn one is added to the placed rotation.
    const float yaw = engine::Random::Range(0.0f, 360.0f);
    t.SetLocalRotation(engine::Quaternion::AngleAxis(yaw, engine::Vector3::Up()) * t.LocalRotation());
  }
  // Only the oldest collider in reach counts: asked for into one slot, no list is made.
  engine::Ref<engine::Collider> found[1];
  if (engine::Physics::OverlapSphereNonAlloc(t.Position(), kSearchRadius, found, _layerMask) == 0) return;
  engine::Collider* first = found[0].Get();
  Tile* tile = first->GetComponentInParent<Tile>(true);
  if (tile == nullptr) return;
  tile->AddSecondaryRenderer(_renderers);
  t.SetParent(&first->GetTransform(), true);
}

}  // namespace game
