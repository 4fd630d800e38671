#pragma once
// A tab button of a paged screen (VexoTabBarNavigation): its icon, caption and state. At most one
// tab of the whole application is Selected at a time (`_selectedTab`, shared by every tab bar);
// selecting one makes the previously selected one UnSelected. The selection plays the button's
// animation through the controller's bool "Enabled".
#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/world.hpp"
#include "engine/render/sprite.hpp"
#include "engine/ui/ui_animator.hpp"
#include "engine/ui/ui_elements.hpp"
#include "sdk/ui/vexo_ui_window.hpp"

namespace vexo {

class VexoTabBarNavigation;

// One page of a paged screen.
struct VexoTab {
  std::shared_ptr<engine::Sprite> iconTab;  // the tab button's icon
  std::shared_ptr<VexoUiWindow> window;     // shown on the page; may be empty (the tab is then Disabled)
  std::string nameTab;                      // the tab's caption
};

class VexoTabUI : public engine::Component {
 public:
  enum class StateTab : int32_t { Disabled = 0, Enabled = 1, Selected = 2, UnSelected = 3 };

  static constexpr const char* kAnimatorEnabled = "Enabled";  // the controller's bool parameter

  StateTab stateTab = StateTab::Disabled;
  static inline engine::Ref<VexoTabUI> _selectedTab;  // the one selected tab of the application
  engine::Ref<engine::Image> iconsTab;                 // set in the template
  engine::Ref<engine::Text> nameTab;                   // set in the template
  engine::Ref<engine::UiAnimator> animator;            // taken from the button's object by InitTab
  engine::Ref<engine::Transform> currentTransform;
  int selectionID = 0;  // its page index
  engine::Ref<VexoTabBarNavigation> vexoTabBarNavigation;

  StateTab CurrentStateTab() const { return stateTab; }
  // Stores the state, then: Disabled: icon white at alpha 0.5; Enabled: icon white at alpha 1;
  // Selected / UnSelected: the controller's "Enabled" true / false. Any other value throws
  // std::out_of_range (after storing it, as a write does).
  void SetCurrentStateTab(StateTab state);

  // Icon, caption, Enabled (with a window) or Disabled, then the navigation, page index, transform
  // and animation controller are remembered.
  void InitTab(const VexoTab& tab, VexoTabBarNavigation& navigation, int id);
  // Makes this tab the selected one (the previous one becomes UnSelected); nothing when Disabled.
  void SetStateTab();
  // The button's click: selects this tab's page in its navigation; nothing when Disabled.
  void Click();
};

}  // namespace vexo
