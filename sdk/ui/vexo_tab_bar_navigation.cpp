/*
 * Builds a strip of pages with matching tab buttons, then moves it in two loops: the frame update
 * turns pointer movement into the isScroll flag, and the physics step reads that flag to pick a
 * target and ease towards it. Tab clicks and swipes both change selectedPageId, and the physics
 * step follows it. One index is shared by page, contentsPage, allTab and tabSpawn, so these lists
 * must keep the same length and order.
 */
#include "sdk/ui/vexo_tab_bar_navigation.hpp"

#include "platform/events/event_log.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>

#include "engine/input/input.hpp"
#include "engine/ui/event_system.hpp"
#include "sdk/ui/vexo_ui_manager.hpp"

namespace vexo {

void VexoTabBarNavigation::OnStart() {
  contentVector = content->AnchoredPosition();
  VexoUiManager* manager = VexoUiManager::Instance();
  if (manager == nullptr) return;
  mainCanvas = manager->mainCanvas;
  InitWindows();
  InitTabBar();
}

void VexoTabBarNavigation::SetSelectedPageId(int id) {
  if (id < 0 || static_cast<size_t>(id) >= allTab.size())
    throw std::out_of_range("VexoTabBarNavigation '" + GetGameObject().Name() + "': no page " + std::to_string(id) +
                            " (it has " + std::to_string(allTab.size()) + " tab buttons)");
  // Stored even when the tab is Disabled, in which case SetStateTab leaves the highlighted button
  // as it was.
  selectedPageId = id;
  allTab[static_cast<size_t>(id)]->SetStateTab();
}

void VexoTabBarNavigation::SetActiveWindow(int id) {
  SetSelectedPageId(id);
  AnnounceSelection();
}

void VexoTabBarNavigation::AnnounceSelection() {
  // Repeats are dropped, so easing on one page over many physics steps logs it once.
  if (selectedPageId == _announcedPage) return;
  _announcedPage = selectedPageId;
  platform::EventLog::Write("ui", "PageSelected", {{"navigation", GetGameObject().Name()}, {"page", selectedPageId}});
}

void VexoTabBarNavigation::InitWindows() {
  const engine::Vector2 size = mainCanvas->SizeDelta();
  contentsPage.assign(page.size(), {});
  pagesSpawn.assign(page.size(), nullptr);
  content->SetSizeDelta(size);
  for (size_t j = 0; j < page.size(); ++j) {
    engine::GameObject& container = engine::Instantiate(pagePrefab, &content->GetTransform());
    auto* rect = container.GetComponent<engine::RectTransform>();
    if (rect == nullptr)
      throw std::invalid_argument("VexoTabBarNavigation '" + GetGameObject().Name() + "': the page template '" +
                                  pagePrefab.name + "' has no RectTransform at its root");
    rect->SetAnchoredPosition({size.x * static_cast<float>(j), 0});
    rect->SetSizeDelta(size);
    if (const auto& window = page[j].window) {
      window->Init(&container.GetTransform());
      window->ChangeState(true);
    }
    engine::Vector2 position = rect->AnchoredPosition();
    // The content moves opposite to the page: with a width of 1000, page 2 sits at x 2000 and is
    // shown when the content is at -2000.
    contentsPage[j] = {-position.x, -position.y};
    pagesSpawn[j] = rect;
  }
}

void VexoTabBarNavigation::InitTabBar() {
  tabPositions.assign(page.size(), {});
  tabSpawn.assign(page.size(), nullptr);
  allTab.assign(page.size(), nullptr);
  for (size_t j = 0; j < page.size(); ++j) {
    engine::GameObject& button = engine::Instantiate(tabPrefab, &contentTabBar->GetTransform());
    auto* tab = button.GetComponent<VexoTabUI>();
    if (tab == nullptr)
      throw std::invalid_argument("VexoTabBarNavigation '" + GetGameObject().Name() + "': the tab template '" +
                                  tabPrefab.name + "' has no VexoTabUI at its root");
    allTab[j] = tab;
    tab->InitTab(page[j], *this, static_cast<int>(j));
    engine::Vector3 p = button.GetTransform().LocalPosition();
    tabPositions[j] = {p.x, p.y};
    tabSpawn[j] = &button.GetTransform();
  }
  _built = true;  // pages and buttons are there: the content may move, even if the start page is bad
  SetSelectedPageId(currentIdPage);
  AnnounceSelection();
}

float VexoTabBarNavigation::PointerAxisX() {
  for (int i = 0; i < engine::Input::TouchCount(); ++i) {
    const engine::Touch& touch = engine::Input::GetTouch(i);
    // Only finger 0 counts, so a second finger cannot steer the swipe.
    if (touch.fingerId == 0) return touch.deltaPosition.x * kPointerAxisPerPixel;
  }
  return 0;
}

void VexoTabBarNavigation::HandleScrolling() {
  // A move of 12 pixels in a frame gives 1.2 and starts a swipe, 8 pixels give 0.8 and do not;
  // once started, slower movement does not end it.
  if (engine::Input::GetMouseButton(0) && std::abs(PointerAxisX()) > 1) isScroll = true;
  if (engine::Input::GetMouseButtonUp(0)) isScroll = false;
}

bool VexoTabBarNavigation::PointerRaycast(engine::Vector2 position) const {
  std::vector<engine::RaycastResult> hits;
  engine::EventSystem::RaycastAll({position}, hits);
  if (hits.empty()) return false;
  engine::GameObject* first = hits.front().gameObject.TryGet();
  return first != nullptr && first->CompareTag(tagCast);
}

float VexoTabBarNavigation::AxisX() {
  engine::PointerPosition pointer = engine::Input::MousePosition();
  if (PointerRaycast({pointer.x, pointer.y})) {
    // The current physics step still finishes its swipe branch, with no movement added; the next
    // one eases to the selected page unless a new swipe has begun.
    isScroll = false;
    return 0;
  }
  return PointerAxisX();
}

void VexoTabBarNavigation::OnPhysicsStep() {
  if (!_built || selectedPageId < 0 || static_cast<size_t>(selectedPageId) >= contentsPage.size()) return;
  float target = 0;
  if (isScroll) {
    velocity += AxisX() * sensScroll;
    const float currentX = content->AnchoredPosition().x;
    float best = std::numeric_limits<float>::infinity();
    for (size_t j = 0; j < page.size(); ++j) {
      if (!page[j].window) continue;  // a page without a window is never settled on
      const float distance = std::abs(currentX - contentsPage[j].x);
      if (distance < best) {
        best = distance;
        // Called for each nearer page found, so the selection may pass through several; only the
        // last one is announced, after the loop.
        SetSelectedPageId(static_cast<int>(j));
      }
    }
    target = contentVector.x + velocity;
  } else {
    target = contentsPage[static_cast<size_t>(selectedPageId)].x;
  }

  // A step of 0.02 s at speedScroll 10 gives t = 0.2 and s = 0.04 * 2.6 = 0.104, about a tenth of
  // the remaining distance; the clamp on t keeps s within 0 to 1, so the content cannot overshoot
  // its target.
  const float t = std::clamp(engine::Time::FixedDeltaTime() * speedScroll, 0.0f, 1.0f);
  const float s = t * t * (3 - 2 * t);
  contentVector.x = target * s + contentVector.x * (1 - s);
  content->SetAnchoredPosition(contentVector);
  // Cleared in every step so that each swipe movement is counted once.
  velocity = 0;

  const float tabX = tabSpawn[static_cast<size_t>(selectedPageId)]->LocalPosition().x;
  engine::Vector2 marker = slider->AnchoredPosition();
  slider->SetAnchoredPosition({tabX * s + marker.x * (1 - s), marker.y});
  AnnounceSelection();
}

}  // namespace vexo
