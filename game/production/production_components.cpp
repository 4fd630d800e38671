/*
 * Ties the type and field names used in scene files to the component classes and the members that
 * receive the values. The texts are keys of the file format, so renaming one cuts existing scenes
 * off from its field.
 */
#include "game/production/production_components.hpp"

#include "engine/scene/engine_components.hpp"
#include "game/production/resource.hpp"
#include "game/production/score_manager.hpp"
#include "game/production/stack_controller.hpp"
#include "game/production/trigger_resource.hpp"

namespace game {

void RegisterProductionComponents(engine::ComponentRegistry& r) {
  // SetSpeedAnim and SetLimitFall check their values: a _limitFall of 0.5 throws
  // std::invalid_argument and is not stored.
  r.Register<Resource>("Resource")
      .Field("_force", &Resource::SetForce)
      .Field("_speedAnim", &Resource::SetSpeedAnim)
      .Field("_resourceType", &Resource::SetResourceType)
      .Field("_limitFall", &Resource::SetLimitFall);
  r.Register<StackController>("StackController")
      .Field("_speedAddStack", &StackController::SetSpeedAddStack)
      .Field("_fakeStack", &StackController::SetFakeStack)
      .Field("_takeResource", &StackController::SetTakeResource);
  r.Register<TriggerResource>("TriggerResource").Field("_layerMask", &TriggerResource::SetLayerMask);
  r.Register<ScoreManager>("ScoreManager")
      .Field("BarResources", &ScoreManager::BarResources)
      .Field("TmpResources", &ScoreManager::TmpResources);
}

}  // namespace game
