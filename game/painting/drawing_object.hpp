#pragma once
// DrawingObject: the ordinary paintable object. Once painted it either stays painted (no item
// template: it moves to layer 0, out of the player's search) or grows a set of resource items, one
// at each spawn point, which the player knocks off with hits; when the last item is off, a new set
// grows. A saved object (`_isSaveObject`) puts its identifier into the player data's saved ids when
// painted, and in a later run of the level it comes back painted when its zone opens.
//
// Required on the same scene object: an AnimationObject and, for a saved object, a UUID. The item
// template must carry a game::Resource component. Items come from and go back to game::PoolManager.
//
//   Painted          -> ChangeMode (state Production, success haptic, rescale, sound, growth or
//                       layer 0), then SaveObject
//   ResourceMining   -> ResourceHit (only a Collecting object gives items; it returns true when the
//                       hit took the last one)
// The handlers are added when the object is activated and removed when it is deactivated.
// Partial paint, grown items and the item cycle are not saved. Main thread only.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/prefab.hpp"
#include "engine/routine/routine.hpp"
#include "game/core/pool_manager.hpp"
#include "game/painting/animation_object.hpp"
#include "game/painting/interaction_object.hpp"
#include "game/player/player_data.hpp"

namespace game {

class DrawingObject : public InteractionObject {
 public:
  // Growth starts this long after the object was painted or its last item was taken, seconds.
  static constexpr float kGrowthDelay = 0.5f;

  DrawingObject();

  // The drop-in (AnimationObject::Fall(delay)); a saved object whose identifier is among the saved
  // ids and that is not painted yet is then filled on every slot, its required paints cleared and
  // Painted raised, so it goes the road of an object painted just now.
  void EnableObject(float delay) override;

  // Painted handlers.
  void ChangeMode();
  void SaveObject();
  // ResourceMining handler: `value` items (clamped to 0..items held) are knocked off at random and
  // dropped; the object jitters in any case. True when no item is left (a new growth then starts).
  // An object that is not Collecting gives nothing and returns false.
  bool ResourceHit(int value);
  // Starts the growth sequence (replacing a running one): 0.5 s, then one item per spawn point,
  // scaled from 0 to 1 over _cooldownResource seconds, then Collecting.
  void ResourceRecovery();

  // Editor data.
  void SetPlayerData(std::shared_ptr<PlayerData> playerData) { _playerData = std::move(playerData); }
  const std::shared_ptr<PlayerData>& GetPlayerData() const { return _playerData; }
  void SetIsSaveObject(bool save) { _isSaveObject = save; }
  bool IsSaveObject() const { return _isSaveObject; }
  void SetPointSpawn(std::vector<engine::Transform*> points);
  size_t PointSpawnCount() const { return _pointSpawn.size(); }  // items one growth yields
  void SetPrefabResource(std::optional<engine::Prefab> prefab) {
    if (prefab) PoolManager::Reserve(*prefab);  // its pool's list is made with the level
    _prefabResurce = std::move(prefab);
  }
  const std::optional<engine::Prefab>& PrefabResource() const { return _prefabResurce; }
  // At least 0, else std::invalid_argument.
  void SetCooldownResource(float seconds);
  float CooldownResource() const { return _cooldownResource; }

  // Run-time state (inspection and tests).
  const std::vector<engine::Ref<engine::GameObject>>& Resources() const { return _resources; }
  int AmountCurrentResource() const { return _amountCurrentResource; }
  float Timer() const { return _timer; }
  bool IsGrowing() const { return engine::IsRoutineRunning(_growth); }
  // The persistent identifier; std::logic_error naming the object when it has no UUID component.
  const std::string& Uuid();
  // std::logic_error naming the object when it has no AnimationObject.
  AnimationObject& Animation();

  // The layer of a painted object that yields nothing.
  static constexpr int kIdleLayer = 0;

 protected:
  void OnCreate() override;
  void OnActivated() override;
  void OnDeactivated() override;

 private:
  static engine::Routine Growth(engine::Ref<DrawingObject> self);
  PlayerData& RequirePlayerData() const;

  std::shared_ptr<PlayerData> _playerData;
  bool _isSaveObject = false;
  std::vector<engine::Ref<engine::Transform>> _pointSpawn;
  std::optional<engine::Prefab> _prefabResurce;
  float _cooldownResource = 5;
  std::vector<engine::Ref<engine::GameObject>> _resources;
  float _timer = 0;
  int _amountCurrentResource = 0;
  std::string _uuid;
  engine::Ref<AnimationObject> _animation;
  engine::RoutineHandle _growth;
  engine::SubscriptionId _changeModeId = 0, _saveId = 0, _hitId = 0;
};

}  // namespace game
