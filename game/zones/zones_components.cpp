/*
 * Ties the scene names of the zone components and of their fields to C++ types and setters in the
 * given registry, so loaded values go through the setters.
 */
#include "game/zones/zones_components.hpp"

#include "game/factories/factories_components.hpp"
#include "game/zones/environment_controller.hpp"
#include "game/zones/secondary_object.hpp"
#include "game/zones/tile.hpp"
#include "game/zones/window_buy_tile.hpp"
#include "game/zones/zone_controller.hpp"

namespace game {

// The quoted names are data keys and need not match the C++ names: _price goes to SetFullPrice and
// _openNewZone to SetOpenNewZoneClip. A setter can be renamed freely, but a changed string no
// longer matches scenes that use the old one.
void RegisterZonesComponents(engine::ComponentRegistry& r) {
  r.Register<ZoneController>("ZoneController")
      .Field("_isStartZone", &ZoneController::SetIsStartZone)
      .Field("_speedDissolve", &ZoneController::SetSpeedDissolve);
  r.Register<EnvironmentController>("EnvironmentController").Field("_rescueObject", &EnvironmentController::SetRescueObject);
  r.Register<Tile>("Tile").Field("_rendererTile", &Tile::SetRendererTile).Field("_speedAnim", &Tile::SetSpeedAnim);
  r.Register<SecondaryObject>("SecondaryObject")
      .Field("_randomRotateStartPosition", &SecondaryObject::SetRandomRotateStartPosition)
      .Field("_layerMask", &SecondaryObject::SetLayerMask);
  // Held by reference because fields are added in two steps, through the helper and then directly;
  // on a copy they would not reach the registry's own entry.
  auto& window = r.Register<WindowBuyTile>("WindowBuyTile");
  AddZoneTriggerFields<WindowBuyTile>(window);
  window.Field("_zoneNext", &WindowBuyTile::SetZoneNext)
      .Field("_spriteRenderer", &WindowBuyTile::SetSpriteRenderer)
      .Field("_tmpPrice", &WindowBuyTile::SetTmpPrice)
      .Field("_price", &WindowBuyTile::SetFullPrice)
      .Field("_prefabSparks", &WindowBuyTile::SetPrefabSparks)
      .Field("_resourceType", &WindowBuyTile::SetResourceType)
      .Field("_speedAnim", &WindowBuyTile::SetSpeedAnim)
      .Field("_timeLiftUpCam", &WindowBuyTile::SetTimeLiftUpCam)
      .Field("_delaySpawn", &WindowBuyTile::SetDelaySpawn)
      .Field("_delayHide", &WindowBuyTile::SetDelayHide)
      .Field("_resourceGetClip", &WindowBuyTile::SetResourceGetClip)
      .Field("_openNewZone", &WindowBuyTile::SetOpenNewZoneClip);
}

}  // namespace game
