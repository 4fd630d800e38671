/*
 * Ties the field names used in scene files to the setters and members of the three painting
 * components, so that a scene can fill them in by name.
 */
#include "game/painting/painting_components.hpp"

#include "game/painting/animation_object.hpp"
#include "game/painting/drawing_object.hpp"
#include "game/painting/icons_controller.hpp"

namespace game {

void RegisterPaintingComponents(engine::ComponentRegistry& r) {
  auto& drawing = r.Register<DrawingObject>("DrawingObject");
  // Adds the fields shared by paintable objects to the same type entry that receives
  // DrawingObject's own fields next, which is why the entry is kept by reference.
  AddInteractionObjectFields<DrawingObject>(drawing);
  // The strings are keys matched as spelled, "_prefabResurce" included, so renaming one means
  // changing the scene files too.
  drawing.Field("_playerData", &DrawingObject::SetPlayerData)
      .Field("_isSaveObject", &DrawingObject::SetIsSaveObject)
      .Field("_pointSpawn", &DrawingObject::SetPointSpawn)
      .Field("_prefabResurce", &DrawingObject::SetPrefabResource)
      .Field("_cooldownResource", &DrawingObject::SetCooldownResource);
  // The first seven fields are bound straight to data members, which must stay accessible from
  // here; the other four go through setters.
  r.Register<AnimationObject>("AnimationObject")
      .Field("_scaleX", &AnimationObject::_scaleX)
      .Field("_scaleY", &AnimationObject::_scaleY)
      .Field("_scaleZ", &AnimationObject::_scaleZ)
      .Field("_fallClip", &AnimationObject::_fallClip)
      .Field("_posY", &AnimationObject::_posY)
      .Field("_totalScale", &AnimationObject::_totalScale)
      .Field("_jitterCurve", &AnimationObject::_jitterCurve)
      .Field("_ratioHeight", &AnimationObject::SetRatioHeight)
      .Field("_speedFall", &AnimationObject::SetSpeedFall)
      .Field("_speedScale", &AnimationObject::SetSpeedScale)
      .Field("_speedJitter", &AnimationObject::SetSpeedJitter);
  r.Register<IconsController>("IconsController")
      .Field("_layerMask", &IconsController::SetLayerMask)
      .Field("_iconsWindow", &IconsController::SetIconsWindow)
      .Field("_activeScale", &IconsController::SetActiveScale)
      .Field("_defaultScale", &IconsController::SetDefaultScale)
      .Field("_icons", &IconsController::SetIcons)
      .Field("_playerData", &IconsController::SetPlayerData);
}

}  // namespace game
