#pragma once
// WindowBuyTile: the buy window that opens the next zone. A stand-still pad: every action while the
// player stands on it takes one carried item of `_resourceType` (it flies into the window) and counts
// the price down; the text shows "x" + what is still owed. Fully paid, it saves its id (the UUID
// component on its object) among the player data's saved ids, lifts the camera (CamLiftUp with
// `_timeLiftUpCam`), shrinks and opens `_zoneNext`, with sparks from the pool 2 units above it.
// A window already paid in the save opens its zone `_delaySpawn` after it was enabled, without the
// lift and without asking again; a partial payment is not saved. While it waits to grow in, a window
// takes nothing, so a player standing on it then keeps its items.
// Events: game / WindowPaid {id, price}. Main thread only.
#include <memory>
#include <optional>
#include <string>

#include "engine/audio/audio_clip.hpp"
#include "engine/core/prefab.hpp"
#include "engine/render/renderer.hpp"
#include "engine/render/text_mesh.hpp"
#include "engine/routine/routine.hpp"
#include "game/core/pool_manager.hpp"
#include "game/factories/zone_trigger.hpp"
#include "game/player/paint_data.hpp"

namespace game {

class ZoneController;

class WindowBuyTile : public ZoneTrigger {
 public:
  WindowBuyTile();
  void EnableObject();
  void ActionStayTrigger() override;
  int Price() const { return _currentPrice; }
  void SetPrice(int price);  // also the text
  void OpenNewZone();
  int SwitchResource(ResourceType type) const { return PlayerData::SwitchResource(type); }

  // Editor values.
  void SetZoneNext(ZoneController* zone);
  ZoneController* ZoneNext() const;
  void SetSpriteRenderer(engine::SpriteRenderer* r) { _spriteRenderer = engine::Ref<engine::SpriteRenderer>(r); }
  void SetTmpPrice(engine::TextMesh* text) { _tmpPrice = engine::Ref<engine::TextMesh>(text); }
  engine::TextMesh* TmpPrice() const { return _tmpPrice.TryGet(); }
  void SetFullPrice(int price) { _price = price; }
  int FullPrice() const { return _price; }
  void SetPrefabSparks(std::optional<engine::Prefab> prefab) {
    if (prefab) PoolManager::Reserve(*prefab);  // its pool's list is made with the level
    _prefabSparks = std::move(prefab);
  }
  void SetResourceType(ResourceType type) { _resourceType = type; }
  ResourceType GetResourceType() const { return _resourceType; }
  void SetSpeedAnim(float perSecond) { _speedAnim = perSecond; }
  void SetTimeLiftUpCam(float seconds) { _timeLiftUpCam = seconds; }
  void SetDelaySpawn(float seconds) { _delaySpawn = seconds; }
  void SetDelayHide(float seconds) { _delayHide = seconds; }
  void SetClips(std::shared_ptr<engine::AudioClip> resourceGet, std::shared_ptr<engine::AudioClip> openNewZone) {
    _resourceGetClip = std::move(resourceGet);
    _openNewZone = std::move(openNewZone);
  }
  void SetResourceGetClip(std::shared_ptr<engine::AudioClip> clip) { _resourceGetClip = std::move(clip); }
  void SetOpenNewZoneClip(std::shared_ptr<engine::AudioClip> clip) { _openNewZone = std::move(clip); }
  const std::string& Uuid() const { return _uuid; }
  bool IsOpened() const { return _opened; }

 private:
  static engine::Routine SpawnSequence(engine::Ref<WindowBuyTile> self);
  static engine::Routine HideSequence(engine::Ref<WindowBuyTile> self);

  engine::Ref<engine::Component> _zoneNext;
  engine::Ref<engine::SpriteRenderer> _spriteRenderer;
  engine::Ref<engine::TextMesh> _tmpPrice;
  int _price = 3;
  std::optional<engine::Prefab> _prefabSparks;
  ResourceType _resourceType = ResourceType::Strawberry;
  float _speedAnim = 3;
  float _timeLiftUpCam = 2;
  float _delaySpawn = 0.5f;
  float _delayHide = 0.3f;
  std::shared_ptr<engine::AudioClip> _resourceGetClip;
  std::shared_ptr<engine::AudioClip> _openNewZone;
  int _currentPrice = 0;
  std::string _uuid;
  bool _opened = false;
  bool _shown = false;  // grown in: it asks for its price
};

}  // namespace game
