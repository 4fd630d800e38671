#pragma once
// A paged screen: a row of pages, one main-canvas size each, that the player swipes horizontally,
// with a tab button (VexoTabUI) per page under it and a marker that slides under the selected tab.
// In every physics step the content and the marker ease towards their targets (smoothstep of
// dt × speedScroll, the fraction of the remaining distance covered per step); a released swipe
// settles on the page with a window nearest to where the content stood during the swipe.
//
// The navigation reads the UI manager's main canvas at OnStart, so it belongs to content created after
// the manager's InitWindows (a window of the framework, say). Pages and tab buttons are built once.
//
// Swipes: while the primary pointer is held and its horizontal axis ("Mouse X": the pointer's
// movement this frame, kPointerAxisPerPixel per pixel) exceeds 1 in absolute value, the content
// follows the pointer; releasing ends the swipe. A swipe over a UI object tagged `tagCast` (the
// topmost hit under the pointer) is ignored. Main thread only.
#include <vector>

#include "engine/core/prefab.hpp"
#include "engine/core/world.hpp"
#include "engine/math/vector.hpp"
#include "engine/ui/rect_transform.hpp"
#include "sdk/ui/vexo_tab_ui.hpp"

namespace vexo {

class VexoTabBarNavigation : public engine::Component {
 public:
  static constexpr float kPointerAxisPerPixel = 0.1f;  // "Mouse X" units per pixel moved in a frame

  // Set in the template.
  int currentIdPage = 1;  // the page selected at start; must be a valid page index
  std::vector<VexoTab> page;
  engine::Ref<engine::RectTransform> content;  // holds the pages; moved horizontally
  float speedScroll = 10;                      // easing speed, 1/s
  float speedDisableScroll = 5;                // not read
  float sensScroll = 5;                        // swipe sensitivity
  engine::Ref<engine::RectTransform> contentTabBar;  // the tab buttons are made under it
  engine::Ref<engine::RectTransform> slider;         // the marker
  std::string tagCast;                               // swipes over UI objects with this tag are ignored
  engine::Prefab pagePrefab;                         // one page container; its root has a RectTransform
  engine::Prefab tabPrefab;                          // one tab button; its root has a VexoTabUI

  // Run-time state.
  std::vector<engine::Vector2> tabPositions;  // recorded, not read
  int selectedPageId = 0;
  bool isScroll = false;
  std::vector<engine::Ref<VexoTabUI>> allTab;
  std::vector<engine::Vector2> contentsPage;  // per page, the content position that shows it
  engine::Vector2 contentVector;              // the content's eased position
  engine::Ref<engine::RectTransform> mainCanvas;
  std::vector<engine::Ref<engine::RectTransform>> pagesSpawn;  // recorded, not read
  std::vector<engine::Ref<engine::Transform>> tabSpawn;        // the marker's targets
  float velocity = 0;                                          // this physics step's swipe displacement

  int SelectedPageId() const { return selectedPageId; }
  // Stores the page and selects its tab button. Throws std::out_of_range, storing nothing, for an
  // index that has no tab button.
  void SetSelectedPageId(int id);
  // A tab button's click: SetSelectedPageId. The page a selection (at start, by a click, at the end
  // of a physics step of a swipe) settles on writes "ui" PageSelected {navigation, page} to the
  // run's event log when it differs from the page written before.
  void SetActiveWindow(int id);

  // Builds the pages (each page's window made under its container and shown). Throws
  // std::invalid_argument when the page template has no RectTransform at its root.
  void InitWindows();
  // Builds a tab button per page, then selects currentIdPage. Throws std::invalid_argument when the
  // tab template has no VexoTabUI at its root.
  void InitTabBar();

  void HandleScrolling();
  // The swipe input of a physics step: 0 (and the swipe ended) over a `tagCast` object, else "Mouse X".
  float AxisX();
  // Whether the topmost UI object under `position` carries `tagCast`.
  bool PointerRaycast(engine::Vector2 position) const;
  // The pointer's horizontal axis this frame ("Mouse X").
  static float PointerAxisX();

  bool IsBuilt() const { return _built; }

 protected:
  // Takes the main canvas of VexoUiManager::Instance() and builds pages and tab buttons; without a
  // manager nothing is built (and the navigation stays still).
  void OnStart() override;
  void OnFrameUpdate() override { HandleScrolling(); }
  void OnPhysicsStep() override;

 private:
  bool _built = false;
  void AnnounceSelection();
  int _announcedPage = -1;  // the page last written to the event log
};

}  // namespace vexo
