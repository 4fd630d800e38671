#pragma once
// FactoryMixed: takes paint of two input colours (poured by the feed pad through AddPaint) and,
// while both stores hold at least 0.5 and its output is not full, fills its one output flask. Each
// completed cycle takes `_consumption` from both stores (each capped at 99 then).
#include <array>

#include "engine/ui/ui_elements.hpp"
#include "game/factories/factory_base.hpp"

namespace game {

class FactoryMixed : public FactoryBase, public ITick {
 public:
  static constexpr float kMinInput = 0.5f;
  static constexpr float kMaxStore = 99;

  void EnableObject() override;
  float GetPaint(ColorType colorType) override;
  void LoopCompleted() override;
  void UpdateTextCount() override;
  void RefillStorage() override;
  void Tick() override;

  // Adds to the store of each input colour equal to `color` (both when the inputs are equal).
  void AddPaint(ColorType color, float value);

  const std::array<ColorType, 2>& InputColorType() const { return _inputColorType; }
  float ResourcePaintFirst() const { return _resourcePaintFirst; }
  float ResourcePaintSecond() const { return _resourcePaintSecond; }
  ColorFlask& ColorOutput() { return _colorOutput[0]; }

  // Editor values.
  void SetInputColorType(ColorType first, ColorType second) { _inputColorType = {first, second}; }
  void SetColorOutput(ColorFlask output) { _colorOutput = {std::move(output)}; }
  void SetTmpPaint(engine::Text* first, engine::Text* second) {
    _tmpPaintFirst = engine::Ref<engine::Text>(first);
    _tmpPaintSecond = engine::Ref<engine::Text>(second);
  }
  void SetTmpPaintFirst(engine::Text* first) { _tmpPaintFirst = engine::Ref<engine::Text>(first); }
  void SetTmpPaintSecond(engine::Text* second) { _tmpPaintSecond = engine::Ref<engine::Text>(second); }

 private:
  std::array<ColorType, 2> _inputColorType{ColorType::Red, ColorType::Yellow};
  std::vector<ColorFlask> _colorOutput{ColorFlask{}};
  engine::Ref<engine::Text> _tmpPaintFirst;
  engine::Ref<engine::Text> _tmpPaintSecond;
  float _resourcePaintFirst = 0;
  float _resourcePaintSecond = 0;
};

}  // namespace game
