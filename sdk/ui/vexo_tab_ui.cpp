/*
 * Moves a tab button between its states, two shown by icon colour and two by the animator. InitTab
 * must run first, as it stores the animator and navigation used later.
 */
#include "sdk/ui/vexo_tab_ui.hpp"

#include <stdexcept>
#include <string>

#include "sdk/ui/vexo_tab_bar_navigation.hpp"

namespace vexo {

void VexoTabUI::SetCurrentStateTab(StateTab state) {
  stateTab = state;
  switch (state) {
    case StateTab::Disabled:
      iconsTab->SetColor({1, 1, 1, 0.5f});
      break;
    case StateTab::Enabled:
      iconsTab->SetColor({1, 1, 1, 1});
      break;
    case StateTab::Selected:
      animator->SetBool(kAnimatorEnabled, true);
      break;
    case StateTab::UnSelected:
      animator->SetBool(kAnimatorEnabled, false);
      break;
    default:
      throw std::out_of_range("VexoTabUI: no tab state " + std::to_string(static_cast<int32_t>(state)));
  }
}

void VexoTabUI::InitTab(const VexoTab& tab, VexoTabBarNavigation& navigation, int id) {
  iconsTab->SetSprite(tab.iconTab);
  nameTab->SetText(tab.nameTab);
  // Only Enabled or Disabled can result here, and neither touches animator, which is taken further
  // down.
  SetCurrentStateTab(tab.window ? StateTab::Enabled : StateTab::Disabled);
  vexoTabBarNavigation = &navigation;
  selectionID = id;
  currentTransform = &GetTransform();
  animator = GetComponent<engine::UiAnimator>();
}

void VexoTabUI::SetStateTab() {
  if (stateTab == StateTab::Disabled) return;
  // Reselecting the current tab takes it through UnSelected and back to Selected.
  if (VexoTabUI* previous = _selectedTab.TryGet()) previous->SetCurrentStateTab(StateTab::UnSelected);
  _selectedTab = this;
  SetCurrentStateTab(StateTab::Selected);
}

void VexoTabUI::Click() {
  // Tested here too because the navigation stores the page before it asks the tab.
  if (stateTab == StateTab::Disabled) return;
  vexoTabBarNavigation->SetActiveWindow(selectionID);
}

}  // namespace vexo
