/*
 * Turns stored items into paint in cycles: Tick decides on each frame whether the factory may
 * work, and LoopCompleted pays for a cycle by removing `_consumption` items and restarting the
 * timer. Changes to the item count are clamped to 0.._maxResource.
 */
#include "game/factories/factory_production.hpp"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace game {

void FactoryProduction::SetMaxResource(int capacity) {
  if (capacity < 10) throw std::invalid_argument("FactoryProduction maxResource must be at least 10");
  _maxResource = capacity;
  _countResource = std::clamp(_countResource, 0, _maxResource);
}

void FactoryProduction::SetcountResource(int value) { _countResource = std::clamp(value, 0, _maxResource); }

void FactoryProduction::AddResource(int value) {
  // Widened so that a huge value cannot overflow the sum.
  long long sum = static_cast<long long>(_countResource) + value;
  _countResource = static_cast<int>(std::clamp<long long>(sum, 0, _maxResource));
  UpdateTextCount();
}

void FactoryProduction::EnableObject() {
  EnableCommon(_colorOutput);
  _totalPaint = 0;
  for (const auto& o : _colorOutput) _totalPaint += o.MaxPaint;
  // The production limit sits below full capacity by `_deltaRecyclingCycle`: two outputs of 10
  // with a delta of 4 give 16, and Tick stops work once the stored paint exceeds 16. It is
  // computed here only, so outputs changed later do not move it.
  _totalPaint -= _deltaRecyclingCycle;
  PlaySpawn();
}

void FactoryProduction::Tick() {
  _currentTotalPaint = 0;
  for (const auto& o : _colorOutput) _currentTotalPaint += o.Count();
  bool works = _countResource >= _consumption && _currentTotalPaint <= _totalPaint;
  if (!works) {
    SetWorking(false);
    return;
  }
  WorkStep();
}

void FactoryProduction::RefillStorage() {
  for (auto& o : _colorOutput) RefillFlask(o);
}

void FactoryProduction::LoopCompleted() {
  _countResource = std::clamp(_countResource - _consumption, 0, _maxResource);
  UpdateTextCount();
  _timer = _timeRecycling;
}

void FactoryProduction::UpdateTextCount() {
  if (auto* text = _tmpCounter.TryGet()) text->SetText(std::to_string(_countResource) + "/" + std::to_string(_maxResource));
}

float FactoryProduction::GetPaint(ColorType colorType) {
  // The first output of the colour answers; a colour that is not produced yields 0, which the
  // paint pad treats as nothing to take.
  for (auto& o : _colorOutput)
    if (o.ColorType == colorType) return Transfer(o);
  return 0;
}

}  // namespace game
