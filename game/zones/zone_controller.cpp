/*
 * Sorts a zone's direct children by kind, opens them together, and dissolves the ground once every
 * object is painted. A start zone opens itself in OnStart, while another waits inactive until
 * EnabledObject is called. Activation subscribes to each object's Painted event, whose handler
 * logs it and raises the count; the full count starts the dissolve routine. That routine drives
 * the tiles' fill to 1 and then reports to the environment, so subscriptions must exist before the
 * objects are enabled.
 */
#include "game/zones/zone_controller.hpp"

#include <algorithm>

#include "engine/core/game_object.hpp"
#include "engine/core/guard.hpp"
#include "engine/core/time.hpp"
#include "game/core/game_events.hpp"
#include "game/zones/environment_controller.hpp"
#include "game/zones/window_buy_tile.hpp"

namespace game {

void ZoneController::OnCreate() {
  _countPaintedObjects = 0;
  for (engine::Transform* child : GetTransform().Children()) {
    engine::GameObject& go = child->GetGameObject();
    bool joined = true;
    // The first match wins, so a child carrying several of these components joins one list.
    if (auto* object = go.GetComponent<InteractionObject>()) _objectsZone.emplace_back(object);
    else if (auto* tile = go.GetComponent<Tile>()) _tiles.emplace_back(tile);
    else if (auto* factory = go.GetComponent<FactoryBase>()) _factory.emplace_back(factory);
    else if (auto* window = go.GetComponent<WindowBuyTile>()) _windowBuyTiles.emplace_back(window);
    else joined = false;
    // Children of no listed kind keep the active state they were placed with.
    if (joined) go.SetActive(_isStartZone);
  }
  _paintedIds.reserve(_objectsZone.size());
}

void ZoneController::OnStart() {
  _environment = engine::Ref<EnvironmentController>(GetComponentInParent<EnvironmentController>(true));
  // Done before the zone may switch itself off, so closed zones are counted as well and the rescue
  // object waits for them.
  if (auto* environment = _environment.TryGet()) environment->AddCountZone();
  GetGameObject().SetActive(_isStartZone);
  // A start zone does not call OnAllTile, so its tiles keep their placed scale instead of growing
  // in.
  if (!_isStartZone) return;
  OnAllObjectZone();
  OnAllWindowBuyTile();
  OnAllFactory();
  GameEvents::WritePlain("ZoneOpened", {{"zone", GetGameObject().Name()}});
}

void ZoneController::OnActivated() {
  _paintedIds.clear();
  for (size_t i = 0; i < _objectsZone.size(); ++i) {
    // A dead object still gets an entry of 0, which keeps _paintedIds aligned with _objectsZone
    // for the unsubscribing by index.
    InteractionObject* object = _objectsZone[i].TryGet();
    // The handler holds only the zone and the object's place (no copy of its name to make).
    _paintedIds.push_back(object != nullptr ? object->Painted.Subscribe([this, i] { OnObjectPainted(i); }) : 0);
  }
}

void ZoneController::OnObjectPainted(size_t index) {
  const InteractionObject* object = _objectsZone[index].TryGet();
  // An object painted while its zone enables it was restored from the save.
  const std::string_view name = object != nullptr ? std::string_view(object->GetGameObject().Name()) : std::string_view();
  GameEvents::WritePlain("ObjectPainted", {{"object", name}, {"restored", _enabling}});
  AddPaintedObject();
}

void ZoneController::OnDeactivated() {
  for (size_t i = 0; i < _objectsZone.size() && i < _paintedIds.size(); ++i)
    if (InteractionObject* object = _objectsZone[i].TryGet()) object->Painted.Unsubscribe(_paintedIds[i]);
  _paintedIds.clear();
}

void ZoneController::EnabledObject() {
  OnAllTile();
  OnAllObjectZone();
  OnAllWindowBuyTile();
  OnAllFactory();
  GameEvents::WritePlain("ZoneOpened", {{"zone", GetGameObject().Name()}});
  // With no objects no painted event can come, so the dissolve has to start here.
  if (_objectsZone.empty()) DissolveZone();
}

void ZoneController::OnAllTile() {
  for (const auto& ref : _tiles)
    if (Tile* tile = ref.TryGet()) {
      tile->GetGameObject().SetActive(true);
      tile->Spawn();
    }
}

void ZoneController::OnAllObjectZone() {
  for (size_t i = 0; i < _objectsZone.size(); ++i)
    if (InteractionObject* object = _objectsZone[i].TryGet()) {
      object->GetGameObject().SetActive(true);
      _enabling = true;
      // Delays are staggered by index: 0.5, 1.0, 1.5 and so on. The guard keeps one object's
      // exception from stopping the rest or leaving _enabling set.
      engine::Guarded([&] { object->EnableObject(static_cast<float>(i) * 0.5f + 0.5f); });
      _enabling = false;
    }
}

void ZoneController::OnAllWindowBuyTile() {
  for (const auto& ref : _windowBuyTiles)
    if (WindowBuyTile* window = ref.TryGet()) {
      window->GetGameObject().SetActive(true);
      window->EnableObject();
    }
}

void ZoneController::OnAllFactory() {
  for (const auto& ref : _factory)
    if (FactoryBase* factory = ref.TryGet()) {
      factory->GetGameObject().SetActive(true);
      factory->EnableObject();
    }
}

void ZoneController::AddPaintedObject() {
  ++_countPaintedObjects;
  // Testing for equality starts the dissolve at the moment the last object is counted, not on
  // later calls.
  if (_countPaintedObjects == static_cast<int>(_objectsZone.size())) DissolveZone();
}

void ZoneController::DissolveZone() { _dissolve = engine::StartRoutine(*this, Dissolve(engine::Ref<ZoneController>(this))); }

engine::Routine ZoneController::Dissolve(engine::Ref<ZoneController> self) {
  float v = 0;
  bool reached = false;
  while (!reached) {
    // The clamp makes the last value exactly 1: steps of 0.3 give 0.3, 0.6, 0.9, then 1.
    v = std::clamp(v + engine::Time::DeltaTime() * self->_speedDissolve, 0.0f, 1.0f);
    for (const auto& ref : self->_tiles)
      if (Tile* tile = ref.TryGet()) tile->SetMaterialFiil(v);
    // Noted before the yield, so the full fill gets a frame of its own before the zone is reported
    // dissolved.
    reached = v >= 1;
    co_yield nullptr;
  }
  self->_dissolved = true;
  GameEvents::WritePlain("ZoneDissolved", {{"zone", self->GetGameObject().Name()}});
  if (auto* environment = self->_environment.TryGet()) environment->SubCountZone();
}

}  // namespace game
