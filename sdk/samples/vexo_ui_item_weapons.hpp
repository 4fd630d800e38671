#pragma once
// A weapon cell of the sample inventory: combat power, level, rarity colour and stars. A press selects
// it: the inventory's tools panel moves to the one selected weapon cell of the process.
#include <memory>
#include <vector>

#include "engine/core/world.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/ui_elements.hpp"
#include "sdk/samples/vexo_item_ui.hpp"

namespace vexo {

class VexoUiItemWeapons : public VexoItemUI {
 public:
  std::vector<engine::Ref<engine::GameObject>> stars;  // rarity stars; star i is element i
  engine::Ref<engine::Text> cpValue;
  engine::Ref<engine::Text> levelValue;
  engine::Ref<engine::GameObject> buttonUpgradeInfo;
  engine::Ref<engine::Image> rareImageBack;
  engine::Ref<engine::Image> rareImageLevel;
  engine::Ref<engine::GameObject> panelDown;  // not read by any operation
  engine::Ref<engine::Canvas> itemsCanvas;    // not read by any operation
  engine::Ref<engine::Canvas> panelCanvas;    // not read by any operation

  // The one selected weapon cell of the whole process; null once that cell has been destroyed.
  static inline engine::Ref<VexoUiItemWeapons> SelectedItems;

  void SetCp(int cp);               // "45"
  void SetLevelValue(int level);    // "lvl 3"
  void SetColorRare(Rare rare);     // the level badge, then the background
  void SetCountStars(int count);    // star i shown when i <= count: Common one star, Legendary four
  void SetStateButtonUpgradeInfo(bool hide);  // true shows the upgrade-information button
  void Click() override;            // OpenPanelDown
  // Hides the tools panel at the selected cell (through that cell's own inventory), then shows this
  // cell's inventory's panel at this cell and selects it. engine::MissingReferenceError when this
  // cell has no inventory.
  void OpenPanelDown();
};

}  // namespace vexo
