/*
 * Hooks praise and floating numbers onto painted objects through lambdas that hold copies of the
 * settings, so fields must be set before creation and later changes don't reach them.
 */
#include "game/level/level_feedbacks.hpp"

#include <stdexcept>

#include "engine/core/game_object.hpp"
#include "game/core/pool_manager.hpp"
#include "game/feedback/feedbacks_text.hpp"
#include "game/painting/drawing_object.hpp"

namespace game {

void LevelFeedbacks::OnCreate() {
  const engine::Scene scene = GetGameObject().GetScene();
  for (DrawingObject* obj : engine::FindObjectsOfType<DrawingObject>(true)) {
    // The search may return objects of other loaded scenes, which must not get this level's texts.
    if (obj->GetGameObject().GetScene() != scene) continue;
    ++_bound;
    obj->Painted.Subscribe([message = _message] {
      if (auto* m = message.TryGet()) m->PlayMessage();
    });
    // The count is fixed here; an object without a resource or spawn points still gets the praise
    // word.
    const int items = obj->PrefabResource() ? static_cast<int>(obj->PointSpawnCount()) : 0;
    if (items <= 0 || !_floatingNumber) continue;
    obj->Painted.Subscribe([target = engine::Ref<DrawingObject>(obj), prefab = *_floatingNumber, offset = _numberOffset,
                            sign = _sign, items] {
      engine::GameObject& number = PoolManager::GetPool(prefab, target->GetTransform().Position() + offset);
      auto* text = number.GetComponent<FeedbacksText>();
      if (text == nullptr) throw std::logic_error("floating number template '" + prefab.name + "' has no FeedbacksText");
      text->SetText(sign, items);
    });
  }
}

}  // namespace game
