#pragma once
// FactoryProduction: takes resource items of one kind (the feed pad or AddResource), stores up to
// `_maxResource`, and while it holds at least `_consumption` items and its outputs are below the
// production limit fills every output flask. Its counter shows "count/capacity".
#include <vector>

#include "engine/ui/ui_elements.hpp"
#include "game/factories/factory_base.hpp"

namespace game {

class FactoryProduction : public FactoryBase, public ITick {
 public:
  void EnableObject() override;
  float GetPaint(ColorType colorType) override;
  void LoopCompleted() override;
  void UpdateTextCount() override;
  void RefillStorage() override;
  void Tick() override;

  // Adds (or with a negative value removes) stored items within 0..capacity, then the counter.
  void AddResource(int value);

  ResourceType ResourceInput() const { return _resourceInput; }
  int countResource() const { return _countResource; }
  void SetcountResource(int value);
  int MaxResource() const { return _maxResource; }
  float TotalPaint() const { return _totalPaint; }
  std::vector<ColorFlask>& ColorOutput() { return _colorOutput; }

  // Editor values.
  void SetResourceInput(ResourceType type) { _resourceInput = type; }
  void SetColorOutput(std::vector<ColorFlask> outputs) { _colorOutput = std::move(outputs); }
  void SetMaxResource(int capacity);  // at least 10
  void SetTmpCounter(engine::Text* text) { _tmpCounter = engine::Ref<engine::Text>(text); }

 private:
  ResourceType _resourceInput = ResourceType::Strawberry;
  std::vector<ColorFlask> _colorOutput;
  int _maxResource = 30;
  engine::Ref<engine::Text> _tmpCounter;
  float _totalPaint = 0;
  float _currentTotalPaint = 0;
  int _countResource = 0;
};

}  // namespace game
