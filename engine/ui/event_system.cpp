#include "engine/ui/event_system.hpp"

namespace engine {

void EventSystem::RaycastAll(const PointerEventData& eventData, std::vector<RaycastResult>& results) {
  results.clear();
  const auto& components = World::Current().ComponentsInCreationOrder();
  for (auto it = components.rbegin(); it != components.rend(); ++it) {
    auto* target = *it == nullptr || !(*it)->IsAlive() ? nullptr : dynamic_cast<UiRaycastTarget*>(*it);
    if (target == nullptr || !target->IsActiveAndEnabled() || !target->RaycastTarget()) continue;
    if (!target->Rect().Contains(eventData.position)) continue;
    results.push_back(RaycastResult{Ref<GameObject>(target->GetGameObject()), Ref<UiRaycastTarget>(target)});
  }
}

}  // namespace engine
