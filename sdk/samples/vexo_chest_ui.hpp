#pragma once
// One chest cell: the chest's icon and its time left (or "Open"). A press opens the chest once its
// time has run out, which removes the cell.
#include <memory>
#include <string>

#include "engine/core/world.hpp"
#include "engine/ui/ui_elements.hpp"
#include "sdk/samples/vexo_chest.hpp"

namespace vexo {

class VexoChestUI : public engine::Component {
 public:
  engine::Ref<engine::Image> icons;     // set in the template
  engine::Ref<engine::Text> timer;      // set in the template
  std::shared_ptr<VexoChest> currentChest;

  // Shows the chest's icon and remembers the chest; engine::MissingReferenceError without an icon
  // image or without a chest.
  void InitUI(std::shared_ptr<VexoChest> chest);
  void SetTimer(std::string text);
  // Use() of the chest; engine::MissingReferenceError when the cell shows no chest.
  void Click();
};

}  // namespace vexo
