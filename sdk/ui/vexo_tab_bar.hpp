#pragma once
// A plain switch between tab buttons and their content objects, without paging: the open tab's
// button shows `enabledTab` and its content is shown; every other tab shows `disableTab` and hides
// its content.
#include <memory>
#include <vector>

#include "engine/core/world.hpp"
#include "engine/render/sprite.hpp"
#include "engine/ui/ui_elements.hpp"

namespace vexo {

struct Tab {
  engine::Ref<engine::Image> button;            // the tab button's image
  engine::Ref<engine::Transform> activationObject;  // shown while the tab is open

  void EnabledTab(const std::shared_ptr<engine::Sprite>& imag);  // button shows imag; content shown
  void DisableTab(const std::shared_ptr<engine::Sprite>& imag);  // button shows imag; content hidden
};

struct VexoTabBar {
  std::shared_ptr<engine::Sprite> enabledTab;  // sprite of the open tab
  std::shared_ptr<engine::Sprite> disableTab;  // sprite of the closed tabs
  std::vector<Tab> tabs;

  // Opens tab `id` and closes every other, in order; an index outside the list closes them all.
  // Writes "ui" TabOpened {tab} to the run's event log.
  void OpenTab(int id);
};

}  // namespace vexo
