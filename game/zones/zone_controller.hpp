#pragma once
// ZoneController: one zone of a level's map. Its direct children are its content, sorted at creation
// (the first kind that fits): paintable objects, tiles, factories, buy windows; other children are
// left alone. The start zone shows its content from the start; any other zone hides itself at start
// and is opened by a paid buy window (EnabledObject): its tiles grow in, its objects drop in half a
// second apart, its windows and factories come out. When every paintable object of the zone has been
// painted (objects restored from the save count too) the zone dissolves: "_Fill" of its tiles runs
// 0 -> 1 at `_speedDissolve` per second, then the level's EnvironmentController counts it off.
// A zone opened without paintable objects dissolves at once; a start zone without them never does.
// Events: game / ZoneOpened {zone}, ZoneDissolved {zone}, ObjectPainted {object, restored}. Main thread only.
#include <string>
#include <vector>

#include "engine/core/world.hpp"
#include "engine/routine/routine.hpp"
#include "game/factories/factory_base.hpp"
#include "game/painting/interaction_object.hpp"
#include "game/zones/tile.hpp"

namespace game {

class EnvironmentController;
class WindowBuyTile;

class ZoneController : public engine::Component {
 public:
  void OnAllObjectZone();
  void OnAllWindowBuyTile();
  void OnAllFactory();
  void OnAllTile();
  // Opens the zone (its object already active).
  void EnabledObject();
  // The Painted handler of each of its objects.
  void AddPaintedObject();
  void DissolveZone();
  static engine::Routine Dissolve(engine::Ref<ZoneController> self);

  // Editor values.
  bool IsStartZone() const { return _isStartZone; }
  void SetIsStartZone(bool start) { _isStartZone = start; }
  float SpeedDissolve() const { return _speedDissolve; }
  void SetSpeedDissolve(float perSecond) { _speedDissolve = perSecond; }

  // Content and state (inspection, tests and the level check).
  const std::vector<engine::Ref<InteractionObject>>& Objects() const { return _objectsZone; }
  const std::vector<engine::Ref<Tile>>& Tiles() const { return _tiles; }
  const std::vector<engine::Ref<FactoryBase>>& Factories() const { return _factory; }
  const std::vector<engine::Ref<WindowBuyTile>>& Windows() const { return _windowBuyTiles; }
  int CountPaintedObjects() const { return _countPaintedObjects; }
  bool IsDissolving() const { return engine::IsRoutineRunning(_dissolve); }
  bool IsDissolved() const { return _dissolved; }

 protected:
  void OnCreate() override;
  void OnStart() override;
  void OnActivated() override;
  void OnDeactivated() override;

 private:
  // The Painted handler of the zone's object at `index`.
  void OnObjectPainted(size_t index);

  bool _isStartZone = false;
  float _speedDissolve = 0.2f;
  std::vector<engine::Ref<InteractionObject>> _objectsZone;
  std::vector<engine::Ref<Tile>> _tiles;
  std::vector<engine::Ref<FactoryBase>> _factory;
  std::vector<engine::Ref<WindowBuyTile>> _windowBuyTiles;
  int _countPaintedObjects = 0;
  engine::Ref<EnvironmentController> _environment;
  std::vector<engine::SubscriptionId> _paintedIds;  // one per object while active
  engine::RoutineHandle _dissolve;
  bool _dissolved = false;
  bool _enabling = false;  // inside an object's EnableObject
};

}  // namespace game
