#pragma once
// One cell of the sample inventory: a UI object that shows an item. Cells are made from the
// inventory's cell template, which must carry a component deriving from VexoItemUI.
#include <memory>
#include <stdexcept>
#include <string>

#include "engine/core/world.hpp"
#include "engine/math/vector.hpp"
#include "engine/render/sprite.hpp"
#include "engine/ui/ui_elements.hpp"
#include "sdk/samples/vexo_item.hpp"

namespace vexo {

class VexoInventory;

// An argument outside the values its parameter accepts; names the parameter and carries the value.
class VexoArgumentOutOfRange : public std::out_of_range {
 public:
  VexoArgumentOutOfRange(std::string paramName, long long actualValue);
  const std::string& ParamName() const { return _paramName; }
  long long ActualValue() const { return _actualValue; }

 private:
  std::string _paramName;
  long long _actualValue;
};

class VexoItemUI : public engine::Component {
 public:
  engine::Ref<engine::Image> icons;              // shows the item's icon; set in the template
  engine::Ref<VexoInventory> CurrentInventory;  // the inventory that owns the cell; run time only

  // Shows the sprite in the icon image; engine::MissingReferenceError without one.
  void SetIcons(std::shared_ptr<engine::Sprite> sprite);
  // The colour of a rarity; VexoArgumentOutOfRange naming "rare" for any other value.
  static engine::Color GetColorRare(Rare rare);

  virtual void Init(VexoInventory& inventory);
  // What a press of the cell does (bound to the cell's button in its template).
  virtual void Click() = 0;
};

}  // namespace vexo
