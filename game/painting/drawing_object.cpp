/*
 * Runs a paintable object from its drop-in to a repeating cycle of growing and giving items. When
 * Painted is raised, its handlers switch the object to production and record its identifier;
 * EnableObject raises the same event for an object found in the save. ResourceRecovery starts the
 * Growth routine, which fills the item list and ends in Collecting; ResourceHit empties the list
 * and calls ResourceRecovery again. The handlers are subscribed only between activation and
 * deactivation, so a restored object must be active before EnableObject is called.
 */
#include "game/painting/drawing_object.hpp"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

#include "engine/app/random.hpp"
#include "engine/core/guard.hpp"
#include "engine/core/time.hpp"
#include "game/core/pool_manager.hpp"
#include "game/core/sound_manager.hpp"
#include "game/player/uuid.hpp"
#include "game/production/resource.hpp"

namespace game {

// The identifier's room is taken as the level is built, so taking it when the zone opens does not
// allocate.
DrawingObject::DrawingObject() { _uuid.reserve(UUID::kIdLength); }

void DrawingObject::SetPointSpawn(std::vector<engine::Transform*> points) {
  _pointSpawn.clear();
  for (engine::Transform* p : points) _pointSpawn.emplace_back(p);
  _resources.reserve(_pointSpawn.size());  // a growth's items, one per point
}

void DrawingObject::SetCooldownResource(float seconds) {
  // The negated test also refuses NaN. Zero is allowed: the scaling loop in Growth is then skipped
  // and the items can be collected as soon as they are placed.
  if (!(seconds >= 0) || !std::isfinite(seconds))
    throw std::invalid_argument("DrawingObject._cooldownResource must be at least 0, got " + std::to_string(seconds));
  _cooldownResource = seconds;
}

void DrawingObject::OnCreate() {
  _animation = engine::Ref<AnimationObject>(GetComponent<AnimationObject>());
  _currentState = State::WaitingPainting;
  if (UUID* id = GetComponent<UUID>()) _uuid = id->ID();
  UUID::ReportUnfixedId(*this, "its paint");
}

void DrawingObject::OnActivated() {
  // An id of 0 means not subscribed, so a repeated activation adds no second handler.
  // OnDeactivated sets the ids back to 0 for the next activation.
  if (_changeModeId == 0) _changeModeId = Painted.Subscribe([this] { ChangeMode(); });
  if (_saveId == 0) _saveId = Painted.Subscribe([this] { SaveObject(); });
  if (_hitId == 0) _hitId = ResourceMining.Subscribe([this](int damage) { return ResourceHit(damage); });
}

void DrawingObject::OnDeactivated() {
  Painted.Unsubscribe(_changeModeId);
  Painted.Unsubscribe(_saveId);
  ResourceMining.Unsubscribe(_hitId);
  _changeModeId = _saveId = _hitId = 0;
}

// The lookup is repeated while the stored text is empty, so an identifier missing at OnCreate can
// still be picked up later. An empty one throws, since saved objects without an identifier would
// all share one entry.
const std::string& DrawingObject::Uuid() {
  if (_uuid.empty()) {
    UUID* id = GetComponent<UUID>();
    if (id == nullptr) throw std::logic_error("DrawingObject '" + GetGameObject().Name() + "' has no UUID component");
    _uuid = id->ID();
    if (_uuid.empty()) throw std::logic_error("DrawingObject '" + GetGameObject().Name() + "' has an empty identifier");
  }
  return _uuid;
}

AnimationObject& DrawingObject::Animation() {
  if (!_animation) _animation = engine::Ref<AnimationObject>(GetComponent<AnimationObject>());
  if (!_animation) throw std::logic_error("DrawingObject '" + GetGameObject().Name() + "' has no AnimationObject");
  return *_animation;
}

PlayerData& DrawingObject::RequirePlayerData() const {
  if (!_playerData) throw engine::MissingReferenceError("DrawingObject '" + GetGameObject().Name() + "' has no player data");
  return *_playerData;
}

void DrawingObject::EnableObject(float delay) {
  Animation().Fall(delay);
  // Player data is required only past this line, so an object that is not saved works without it.
  if (!_isSaveObject) return;
  if (_currentState != State::WaitingPainting && _currentState != State::Painting) return;  // painted already
  if (!RequirePlayerData().HasIdObject(Uuid())) return;
  FillAll();
  _currentState = State::WaitingPainting;
  Painted.Invoke();
}

void DrawingObject::ChangeMode() {
  _currentState = State::Production;
  SoundManager::PlayHaptic(platform::HapticPattern::Success);
  Animation().Rescale();
  if (_audioClip) engine::Guarded([&] { SoundManager::PlaySound(_audioClip, false); });  // no sound must not stop production
  // With no template the state stays Production, so later hits only make the object jitter.
  if (!_prefabResurce) {
    GetGameObject().SetLayer(kIdleLayer);
    return;
  }
  ResourceRecovery();
}

void DrawingObject::SaveObject() {
  if (_isSaveObject) RequirePlayerData().AddIdObject(Uuid());
}

void DrawingObject::ResourceRecovery() {
  // Stopped before the list is touched, because Growth adds to _resources and sets the state at
  // its end. The handle is emptied because the return below can leave without starting a new
  // routine.
  engine::StopRoutine(_growth);
  _growth = {};
  _currentState = State::Production;
  if (!_prefabResurce) return;
  // Items a replaced growth was holding go back to the pool rather than doubling the set.
  for (auto& item : _resources)
    if (engine::GameObject* go = item.TryGet()) PoolManager::SetPool(*go);
  _resources.clear();
  _amountCurrentResource = 0;
  _growth = engine::StartRoutine(*this, Growth(engine::Ref<DrawingObject>(this)));
}

engine::Routine DrawingObject::Growth(engine::Ref<DrawingObject> self) {
  self->_currentState = State::Production;
  co_yield engine::WaitForSeconds{kGrowthDelay};

  const engine::Prefab& prefab = *self->_prefabResurce;
  for (auto& point : self->_pointSpawn) {
    engine::Transform* at = point.TryGet();
    if (at == nullptr) continue;  // a spawn point that is gone grows nothing
    engine::GameObject& item = PoolManager::GetPool(prefab, at->Position());
    // ResourceHit calls Drop on this component without a check, so an item lacking it must not
    // enter the list. It goes back to the pool before the throw, as it is not yet in _resources
    // and ResourceRecovery would not return it.
    if (item.GetComponent<Resource>() == nullptr) {
      PoolManager::SetPool(item);
      throw std::logic_error("DrawingObject '" + self->GetGameObject().Name() + "': item template '" + prefab.name +
                             "' has no Resource component");
    }
    item.GetTransform().SetParent(&self->GetTransform(), true);
    self->_resources.emplace_back(&item);
  }
  // Copied so that a cooldown set during the scaling does not bend the running ramp.
  const float cooldown = self->_cooldownResource;
  self->_timer = cooldown;

  while (self->_timer > 0) {
    // Rises from 0 as the timer falls: with a cooldown of 5 and 2 seconds left, (2 - 5) / (0 - 5)
    // = 0.6.
    float a = cooldown != 0 ? std::clamp((self->_timer - cooldown) / (0 - cooldown), 0.0f, 1.0f) : 0.0f;
    for (auto& item : self->_resources)
      if (engine::GameObject* go = item.TryGet()) go->GetTransform().SetLocalScale({a, a, a});
    self->_timer -= engine::Time::DeltaTime();
    co_yield nullptr;
  }

  // No yield lies between the state and the count, so a hit cannot meet a Collecting object whose
  // count is still 0.
  self->_currentState = State::Collecting;
  self->_amountCurrentResource = static_cast<int>(self->_resources.size());
}

bool DrawingObject::ResourceHit(int value) {
  Animation().Jitter();
  if (_currentState != State::Collecting) return false;  // growing items cannot be knocked off

  // Items destroyed elsewhere leave the list first, so those picked below can be used without a
  // check. If none remain, the count falls to 0 and even a hit of 0 starts a new growth.
  std::erase_if(_resources, [](const engine::Ref<engine::GameObject>& r) { return !r.IsAlive(); });
  const int held = static_cast<int>(_resources.size());
  _amountCurrentResource = std::min(_amountCurrentResource, held);
  // With 2 items held, a value of 5 takes 2 and a negative value takes none.
  const int n = std::clamp(value, 0, held);
  _amountCurrentResource -= n;

  for (int i = 0; i < n; ++i) {
    // The list shrinks on each pass, so the range follows its present size and no entry is picked
    // twice.
    const int index = engine::Random::Range(0, static_cast<int>(_resources.size()));
    engine::GameObject* item = _resources[static_cast<size_t>(index)].Get();
    // Taken out of the list because ResourceRecovery sends whatever is still in it to the pool,
    // and a dropped item must not be among that. It is then detached, so the object's jitter and
    // rescale no longer move it.
    _resources.erase(_resources.begin() + index);
    item->GetTransform().SetParent(nullptr, true);
    item->GetComponent<Resource>()->Drop(GetTransform());
  }

  if (_amountCurrentResource > 0) return false;
  ResourceRecovery();
  return true;
}

}  // namespace game
