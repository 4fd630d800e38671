#pragma once
// A sample chest: a data asset with an icon and the seconds left until it can be opened. The chest
// list counts its copies down one second per pass; each write refreshes the copy's cell.
//
// JSON: {"icons": "<sprite resource>", "timeSecondOpening": 10}
#include <memory>
#include <string>

#include "engine/assets/asset.hpp"
#include "engine/assets/json_reader.hpp"
#include "engine/core/object.hpp"
#include "engine/render/sprite.hpp"

namespace vexo {

class VexoChestUI;

class VexoChest : public engine::Asset {
 public:
  std::shared_ptr<engine::Sprite> icons;
  float timeSecondOpening = 10;                 // seconds left; keeps falling below 0
  engine::Ref<VexoChestUI> currentUiElement;    // the chest's cell, or none; run time only

  float TimeSecondOpening() const { return timeSecondOpening; }
  // Stores the value; while the cell exists its timer shows DateType(value) above 0, else "Open".
  // engine::MissingReferenceError when the cell has no timer text.
  void SetTimeSecondOpening(float value);
  bool IsOutTime() const { return timeSecondOpening <= 0; }
  // Once the time has run out, destroys the cell (at the end of the frame) and writes "samples"
  // ChestOpened {chest} to the run's event log; before, nothing.
  // engine::MissingReferenceError when the time has run out and the cell is already gone.
  void Use();
  void SetTargetUI(VexoChestUI* chestUI);
  void CountDown() { SetTimeSecondOpening(timeSecondOpening - 1); }

  // The seconds, to the nearest millisecond, as a time span: [-][d.]hh:mm:ss[.fffffff]
  // (10 -> "00:00:10", 90061 -> "1.01:01:01", 1.5 -> "00:00:01.5000000").
  // std::invalid_argument for NaN, std::overflow_error beyond the span's range.
  static std::string DateType(float seconds);

  void Read(const engine::JsonReader& r);
};

}  // namespace vexo
