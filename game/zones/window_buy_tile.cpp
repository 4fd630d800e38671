/*
 * Runs a window from hidden, through payment, to opening the next zone. EnableObject resets the
 * price and starts the spawn routine, which either opens the zone at once for an id already saved
 * or grows the window in. ActionStayTrigger then moves one item per call from the player's stack
 * to the window, and the last one starts the hide routine. Both routes end in OpenNewZone, and
 * _shown and _currentPrice together decide whether payment is accepted.
 */
#include "game/zones/window_buy_tile.hpp"

#include <algorithm>
#include <stdexcept>

#include "engine/core/game_object.hpp"
#include "engine/core/time.hpp"
#include "game/core/game_events.hpp"
#include "game/core/pool_manager.hpp"
#include "game/core/signal_manager.hpp"
#include "game/core/signals.hpp"
#include "game/core/sound_manager.hpp"
#include "game/player/uuid.hpp"
#include "game/production/resource.hpp"
#include "game/production/stack_controller.hpp"
#include "game/zones/tile.hpp"
#include "game/zones/zone_controller.hpp"

namespace game {

void WindowBuyTile::SetZoneNext(ZoneController* zone) { _zoneNext = engine::Ref<engine::Component>(zone); }

ZoneController* WindowBuyTile::ZoneNext() const { return dynamic_cast<ZoneController*>(_zoneNext.TryGet()); }

// The identifier's room is taken as the level is built, so taking it when the zone opens does not
// allocate.
WindowBuyTile::WindowBuyTile() { _uuid.reserve(UUID::kIdLength); }

void WindowBuyTile::SetPrice(int price) {
  _currentPrice = price;
  if (auto* text = _tmpPrice.TryGet()) text->text = "x" + std::to_string(price);
}

void WindowBuyTile::EnableObject() {
  auto* id = GetComponent<UUID>();
  if (id == nullptr) throw std::logic_error("WindowBuyTile '" + GetGameObject().Name() + "' has no UUID component");
  _uuid = id->ID();
  UUID::ReportUnfixedId(*this, "its payment");
  // Each enabling starts again from the full price, whatever was paid before.
  SetPrice(_price);
  _shown = false;
  if (auto* sprite = _spriteRenderer.TryGet()) sprite->sprite = RequireData().GetSprite(_resourceType);
  engine::StartRoutine(*this, SpawnSequence(engine::Ref<WindowBuyTile>(this)));
}

engine::Routine WindowBuyTile::SpawnSequence(engine::Ref<WindowBuyTile> self) {
  engine::Transform& t = self->GetTransform();
  t.SetLocalScale(engine::Vector3::Zero());
  co_yield engine::WaitForSeconds{self->_delaySpawn};
  // Checked while the scale is still zero, so a window that was already paid never becomes
  // visible.
  if (self->RequireData().HasIdObject(self->_uuid)) {
    self->OpenNewZone();
    co_return;
  }
  // Set before the growth loop, so the window accepts items while it is still growing.
  self->_shown = true;
  while ((t.LocalScale() - engine::Vector3::One()).SqrMagnitude() >= Tile::kArrivedSqr) {
    t.SetLocalScale(engine::Vector3::MoveTowards(t.LocalScale(), engine::Vector3::One(),
                                                 engine::Time::DeltaTime() * self->_speedAnim));
    co_yield nullptr;
  }
}

void WindowBuyTile::ActionStayTrigger() {
  // Hidden during its spawn wait, the window asks for nothing yet (and one already paid never will).
  if (!_shown || _currentPrice <= 0) return;
  Resource* item = RequireData().Stack().RemoveStack(_resourceType);
  if (item == nullptr) return;
  item->MoveTo(GetTransform());
  if (_resourceGetClip != nullptr) SoundManager::PlaySound(_resourceGetClip, false);
  SetPrice(_currentPrice - 1);
  // At a price of 3 the third item brings this to 0. The guard at the top then turns further calls
  // away, so the hide routine starts once per payment.
  if (_currentPrice <= 0) {
    // Saved ahead of the hide routine, so the payment is on record even if the animation never
    // finishes.
    RequireData().AddIdObject(_uuid);
    GameEvents::WritePlain("WindowPaid", {{"id", _uuid}, {"price", _price}});
    engine::StartRoutine(*this, HideSequence(engine::Ref<WindowBuyTile>(this)));
  }
}

engine::Routine WindowBuyTile::HideSequence(engine::Ref<WindowBuyTile> self) {
  co_yield engine::WaitForSeconds{self->_delayHide};
  SignalManager::Send(CamLiftUp(self->_timeLiftUpCam));
  engine::Transform& t = self->GetTransform();
  while (t.LocalScale().SqrMagnitude() >= Tile::kArrivedSqr) {
    t.SetLocalScale(engine::Vector3::MoveTowards(t.LocalScale(), engine::Vector3::Zero(),
                                                 engine::Time::DeltaTime() * self->_speedAnim));
    co_yield nullptr;
  }
  self->OpenNewZone();
}

void WindowBuyTile::OpenNewZone() {
  _opened = true;
  if (ZoneController* zone = ZoneNext()) {
    // The zone has to be active before EnabledObject, because its activation hook subscribes to
    // the painted events that enabling its objects can raise.
    zone->GetGameObject().SetActive(true);
    zone->EnabledObject();
  }
  if (_openNewZone != nullptr) SoundManager::PlaySound(_openNewZone, false);
  if (_prefabSparks) PoolManager::GetPool(*_prefabSparks, GetTransform().Position() + engine::Vector3{0, 2, 0});
  GetGameObject().SetActive(false);
}

}  // namespace game
