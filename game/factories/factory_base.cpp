/*
 * Implements the cycle shared by the factories. EnableCommon prepares the rate and timer, WorkStep
 * advances them each working frame and calls back into the subclass through RefillStorage and
 * LoopCompleted, and Transfer takes paint out again. EnableCommon has to run before the first
 * WorkStep: until then the rate is 0 and the timer is already at its end.
 */
#include "game/factories/factory_base.hpp"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "engine/core/game_object.hpp"
#include "engine/core/time.hpp"
#include "game/core/sound_manager.hpp"
#include "game/paint/flask_controller.hpp"

namespace game {

void FactoryBase::ColorFlask::SetCount(float value) {
  // NaN would pass through std::clamp unchanged, and clamp requires its upper bound not to be
  // below the lower one, so a negative MaxPaint is treated as 0.
  _count = std::isnan(value) ? 0.0f : std::clamp(value, 0.0f, std::max(MaxPaint, 0.0f));
}

float FactoryBase::ColorFlask::Fill() const {
  if (MaxPaint == 0) return 0;
  // MaxPaint is public and can be lowered after the count was set: 10 in a flask cut to 5 would
  // give 2 without the clamp.
  return std::clamp(_count / MaxPaint, 0.0f, 1.0f);
}

void FactoryBase::SetConsumption(int consumption) {
  if (consumption < 1) throw std::invalid_argument("FactoryBase consumption must be at least 1");
  _consumption = consumption;
}

void FactoryBase::SetDeltaRecyclingCycle(float paint) {
  // NaN fails the comparison and infinity fails isfinite; the old value stays when this throws.
  if (!(paint >= 0) || !std::isfinite(paint)) throw std::invalid_argument("FactoryBase deltaRecyclingCycle must be at least 0");
  _deltaRecyclingCycle = paint;
}

void FactoryBase::SetTimeRecycling(float seconds) {
  // A cycle of 0 s would divide the refill rate by zero.
  if (!(seconds > 0) || !std::isfinite(seconds)) throw std::invalid_argument("FactoryBase timeRecycling must be above 0");
  _timeRecycling = seconds;
}

void FactoryBase::SetSpeedRefillPlayer(float paint) {
  if (!(paint >= 0.1f) || !std::isfinite(paint)) throw std::invalid_argument("FactoryBase speedRefillPlayer must be at least 0.1");
  _speedRefillPlayer = paint;
}

void FactoryBase::SetObjectsEnableAfterSpawn(std::vector<engine::GameObject*> objects) {
  _objectsEnableAfterSpawn.clear();
  for (auto* o : objects) _objectsEnableAfterSpawn.emplace_back(o);
}

PlayerData& FactoryBase::RequireData() const {
  if (!_playerData) throw std::logic_error("Factory '" + GetGameObject().Name() + "': _playerData is not set");
  return *_playerData;
}

void FactoryBase::EnableObjectFactory() {
  for (auto& o : _objectsEnableAfterSpawn)
    if (auto* go = o.TryGet()) go->SetActive(true);
  UpdateTextCount();
}

void FactoryBase::EnableCommon(std::vector<ColorFlask>& outputs) {
  _propertyBlock = engine::MaterialPropertyBlock{};
  GetTransform().SetLocalScale(engine::Vector3{0, 0, 0});
  for (auto& o : _objectsEnableAfterSpawn)
    if (auto* go = o.TryGet()) go->SetActive(false);
  PlayerData& data = RequireData();
  for (auto& flask : outputs) WriteColor(flask, data.GetColor(flask.ColorType));
  // The rate is fixed here, so later changes to either setting do not affect it until the factory
  // is enabled again. 6 paint over 3 s gives 2 per second.
  _ratioRefill = _deltaRecyclingCycle / _timeRecycling;
  _timer = _timeRecycling;
}

void FactoryBase::PlaySpawn() {
  if (_feedbacksSpawn) _feedbacksSpawn->PlayFeedbacks();
}

void FactoryBase::WriteFill(ColorFlask& flask) {
  auto* renderer = flask.FlaskRenderer.TryGet();
  if (renderer == nullptr) return;
  // One block serves every flask and both properties. Fetching the renderer's current values first
  // keeps its "_FirstColor" and stops values from the previously written flask leaking in.
  renderer->GetPropertyBlock(_propertyBlock);
  _propertyBlock.SetFloat("_Fill", flask.Fill());
  renderer->SetPropertyBlock(_propertyBlock);
}

void FactoryBase::WriteColor(ColorFlask& flask, engine::Color color) {
  auto* renderer = flask.FlaskRenderer.TryGet();
  if (renderer == nullptr) return;
  renderer->GetPropertyBlock(_propertyBlock);
  _propertyBlock.SetColor("_FirstColor", color);
  renderer->SetPropertyBlock(_propertyBlock);
}

void FactoryBase::RefillFlask(ColorFlask& flask) {
  flask.SetCount(flask.Count() + engine::Time::DeltaTime() * _ratioRefill);
  WriteFill(flask);
}

void FactoryBase::SetWorking(bool working) {
  // WorkStep calls this every working frame; without the early return the effect would be started
  // again each time.
  if (working == _isWorkFactory) return;
  _isWorkFactory = working;
  if (_feedbacksWork) {
    if (working) _feedbacksWork->PlayFeedbacks();
    else _feedbacksWork->StopFeedbacks();
  }
}

void FactoryBase::WorkStep() {
  SetWorking(true);
  RefillStorage();
  _timer -= engine::Time::DeltaTime();
  // LoopCompleted must set `_timer` again, since nothing here does; otherwise a cycle would
  // complete on every following frame.
  if (_timer < 0) LoopCompleted();
}

float FactoryBase::Transfer(ColorFlask& flask) {
  // All or nothing: with a speed of 1, a flask holding 0.8 gives 0, and one holding 5 drops to 4
  // and returns 1. The player's paint is not changed here.
  if (flask.Count() < _speedRefillPlayer) return 0;
  PaintData player = RequireData().Flask().Paint();
  // A full player is refused just for the same colour; a different colour still goes through.
  if (player.Count() == player.MaxPaint && player.TColor == flask.ColorType) return 0;
  flask.SetCount(flask.Count() - _speedRefillPlayer);
  WriteFill(flask);
  if (_refillFlaskClip) SoundManager::PlaySound(_refillFlaskClip, false);
  return _speedRefillPlayer;
}

}  // namespace game
