/*
 * Moves paint and items between the player and the factory that OnStart looked up on the pad's
 * parent. ZoneTrigger paces the work by calling ActionStayTrigger, and each action takes from one
 * side first and gives to the other only when something came out. The factory is kept as a Ref and
 * resolved anew on each action, so a null result ends the action early.
 */
#include "game/factories/factory_pads.hpp"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

#include "engine/core/game_object.hpp"
#include "engine/core/time.hpp"
#include "engine/log/log.hpp"
#include "game/core/pool_manager.hpp"
#include "game/core/sound_manager.hpp"
#include "game/paint/flask_controller.hpp"
#include "game/production/resource.hpp"
#include "game/production/stack_controller.hpp"

namespace game {

namespace {

// The factory of kind T on the pad's parent object; an error line when there is none.
template <class T>
engine::Ref<T> FindFactory(const engine::Component& pad, const char* padName, const char* factoryName) {
  const engine::Transform* parent = pad.GetTransform().Parent();
  T* factory = parent != nullptr ? parent->GetGameObject().GetComponent<T>() : nullptr;
  if (factory == nullptr)
    engine::Log::Error(std::string("Error in ") + padName + ": the object '" + pad.GetGameObject().Name() +
                       "' has no " + factoryName + " object on its parent");
  return engine::Ref<T>(factory);
}

}  // namespace

// GetFactoryPaint

void GetFactoryPaint::OnStart() {
  _factory = FindFactory<FactoryBase>(*this, "GetFactoryPaint", "FactoryBase");
  if (auto* window = SpriteWindow()) window->color = RequireData().GetColor(_colorType);
}

void GetFactoryPaint::ActionStayTrigger() {
  auto* factory = _factory.TryGet();
  if (factory == nullptr) return;
  float paint = factory->GetPaint(_colorType);
  if (paint > 0) {
    // Restarted only when paint really moved, so the ring fades out once the factory has nothing
    // left to give.
    _timer = kRingSeconds;
    RequireData().Flask().SetPaint(_colorType, paint);
  }
}

void GetFactoryPaint::Tick() {
  _timer = std::clamp(_timer - engine::Time::DeltaTime(), 0.0f, kRingSeconds);
  auto* ring = _circleBar.TryGet();
  // Nothing to show before the level has linked the player's flask.
  if (ring == nullptr || !Data() || !Data()->FlaskRef()) return;
  // Alpha equals the seconds left: it starts at 2 and drops below 1 only in the last second, which
  // is when the fade happens.
  ring->color.a = _timer;
  PaintData paint = Data()->Flask().Paint();
  // A flask with no capacity counts as empty, which avoids dividing by zero; 3 of 12 gives a fill
  // of 0.25.
  float fill = paint.MaxPaint == 0 ? 0.0f : std::clamp(paint.Count() / paint.MaxPaint, 0.0f, 1.0f);
  if (ring->MaterialCount() > 0) ring->GetMaterial(0).SetFloat("_Fill", fill);
}

// SetFactoryPaint

void SetFactoryPaint::SetSpeedSetPaint(float paintPerSecond) {
  // The comparison is negated so that NaN fails it too; infinity passes it and is caught by the
  // second test.
  if (!(paintPerSecond >= 1) || !std::isfinite(paintPerSecond))
    throw std::invalid_argument("SetFactoryPaint speedSetPaint must be at least 1");
  _speedSetPaint = paintPerSecond;
}

void SetFactoryPaint::OnStart() { _factory = FindFactory<FactoryMixed>(*this, "SetFactoryPaint", "FactoryMixed"); }

void SetFactoryPaint::ActionStayTrigger() {
  auto* factory = _factory.TryGet();
  if (factory == nullptr) return;
  FlaskController& flask = RequireData().Flask();
  for (ColorType input : factory->InputColorType()) {
    if (input != flask.Paint().TColor) continue;
    float amount = flask.GetPaint(_speedSetPaint);
    // Nothing was drawn from the flask, so stop before the factory is credited or the clip plays.
    if (amount == 0) return;
    factory->AddPaint(input, amount);
    if (_setPaintClip) SoundManager::PlaySound(_setPaintClip, false);
  }
}

// SetFactoryResource

void SetFactoryResource::OnStart() {
  _factory = FindFactory<FactoryProduction>(*this, "SetFactoryResource", "FactoryProduction");
}

void SetFactoryResource::ActionStayTrigger() {
  auto* factory = _factory.TryGet();
  if (factory == nullptr) return;
  Resource* item = RequireData().Stack().RemoveStack(factory->ResourceInput());
  if (item == nullptr) return;
  if (_setResorceClip) SoundManager::PlaySound(_setResorceClip, false);
  // Without a target the item goes straight back to the pool; either way it has already left the
  // player's stack.
  if (auto* target = _targetInputResource.TryGet()) item->MoveTo(*target);
  else PoolManager::SetPool(item->GetGameObject());
  factory->AddResource(1);
}

}  // namespace game
