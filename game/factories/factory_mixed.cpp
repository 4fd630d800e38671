/*
 * Decides each frame whether the two-colour factory works and leaves the timing, flask and
 * transfer to FactoryBase.
 */
#include "game/factories/factory_mixed.hpp"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

namespace game {

void FactoryMixed::EnableObject() {
  EnableCommon(_colorOutput);
  PlaySpawn();
}

void FactoryMixed::Tick() {
  const ColorFlask& out = _colorOutput[0];
  // Comparing floats for equality works because SetCount clamps a full flask to exactly MaxPaint.
  bool works = _resourcePaintFirst >= kMinInput && _resourcePaintSecond >= kMinInput && out.Count() != out.MaxPaint;
  if (!works) {
    SetWorking(false);
    return;
  }
  WorkStep();
}

void FactoryMixed::RefillStorage() { RefillFlask(_colorOutput[0]); }

void FactoryMixed::LoopCompleted() {
  float c = static_cast<float>(_consumption);
  // With a consumption of 1, a store of 0.7 ends at 0 rather than -0.3, and one of 120 ends at 99.
  _resourcePaintFirst = std::clamp(_resourcePaintFirst - c, 0.0f, kMaxStore);
  _resourcePaintSecond = std::clamp(_resourcePaintSecond - c, 0.0f, kMaxStore);
  UpdateTextCount();
  _timer = _timeRecycling;
}

static std::string RoundText(float value) {
  // 2.5 shows as 2 and 3.5 as 4. A store of 0.5 shows as 0 although it is enough to work.
  return std::to_string(static_cast<long long>(std::nearbyint(value)));  // halves to even
}

void FactoryMixed::UpdateTextCount() {
  if (auto* t = _tmpPaintFirst.TryGet()) t->SetText(RoundText(_resourcePaintFirst));
  if (auto* t = _tmpPaintSecond.TryGet()) t->SetText(RoundText(_resourcePaintSecond));
}

void FactoryMixed::AddPaint(ColorType color, float value) {
  // A NaN would stay in the store through every later addition and fail the kMinInput test.
  if (!std::isfinite(value)) throw std::invalid_argument("FactoryMixed::AddPaint: the amount must be finite");
  if (color == _inputColorType[0]) _resourcePaintFirst += value;
  if (color == _inputColorType[1]) _resourcePaintSecond += value;
  UpdateTextCount();
}

float FactoryMixed::GetPaint(ColorType colorType) {
  if (colorType != _colorOutput[0].ColorType) return 0;
  return Transfer(_colorOutput[0]);
}

}  // namespace game
