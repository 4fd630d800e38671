/*
 * Runs one sphere query per call into a reused buffer and offers the flask's paint to the hits in
 * reported order. Objects ahead of the returned one have had CheckState called too; those after it
 * have not.
 */
#include "game/character/player_trigger.hpp"

#include <stdexcept>

#include "engine/core/game_object.hpp"
#include "engine/physics/physics.hpp"
#include "game/paint/flask_controller.hpp"

namespace game {

InteractionObject* PlayerTrigger::FindObject() {
  const int count = engine::Physics::OverlapSphereNonAlloc(GetTransform().Position(), _radius, _colliders, _layerMask);
  // Taken once before the loop, so every object is offered the same colour and amount. Init must
  // have supplied the player data by now.
  const PaintData paint = _playerData->Flask().Paint();
  for (int i = 0; i < count; ++i) {
    engine::Collider* collider = _colliders[static_cast<size_t>(i)].TryGet();
    _colliders[static_cast<size_t>(i)] = nullptr;
    if (collider == nullptr) continue;
    auto* object = collider->GetComponent<InteractionObject>();
    if (object == nullptr)
      throw std::logic_error("PlayerTrigger: collider '" + collider->GetGameObject().Name() +
                             "' on a paintable layer has no InteractionObject");
    object->CheckState(paint.TColor, paint.Count());
    const auto state = object->CurrentState();
    if (state == InteractionObject::State::Painting || state == InteractionObject::State::Collecting) {
      // The remaining slots are dropped here because the early return skips the loop's own
      // clearing.
      for (int j = i + 1; j < count; ++j) _colliders[static_cast<size_t>(j)] = nullptr;
      return object;
    }
  }
  return nullptr;
}

}  // namespace game
