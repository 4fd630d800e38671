/*
 * Drives a paged screen whose content slides sideways under a row of tab buttons, with a marker
 * that follows the selected one. Tests build a navigation, let one frame create its pages and
 * buttons, then move the content by hand or through queued pointer events and step until it
 * settles. Page j lies 1080 j to the right, so the content shows it at x = -1080 j. A page without
 * a window has a disabled tab and is passed over. The last test covers the simpler tab bar, which
 * switches content on and off without sliding.
 */
#include "sdk/ui/vexo_tab_bar_navigation.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <vector>

#include "engine/ui/event_system.hpp"
#include "engine/ui/layout_group.hpp"
#include "sdk/ui/vexo_tab_bar.hpp"
#include "tests/sdk/ui/ui_fixture.hpp"
#include "tests/support/ui_support.hpp"

namespace vexo {
namespace {

constexpr float kW = 1080;  // the stock main canvas is 1080 x 1920

class VexoTabBarNavigationTest : public testing::UiFixture {
 protected:
  // The pages show real windows, so the manager has to run before a navigation is built. No groups
  // are needed.
  void SetUp() override {
    RegisterSettings({});
    StartManagerWithWindows();
  }

  // The parent is set with false, which keeps the local placement and not the world one, so the
  // child sits at its parent's origin.
  static engine::RectTransform& RectChild(engine::GameObject& parent, const char* name) {
    auto& go = engine::GameObject::Create(name);
    go.GetTransform().SetParent(&parent.GetTransform(), false);
    return go.AddComponent<engine::RectTransform>();
  }

  // A navigation whose page j has a window when withWindow[j]; started (built) after one frame, the
  // tab button j then placed at x = 200 j.
  VexoTabBarNavigation& Make(std::vector<bool> withWindow, int currentIdPage = 0) {
    auto& root = engine::GameObject::Create("Tabs");
    root.AddComponent<engine::RectTransform>();
    auto& nav = root.AddComponent<VexoTabBarNavigation>();
    nav.content = &RectChild(root, "Content");
    nav.contentTabBar = &RectChild(root, "TabBar");
    nav.slider = &RectChild(root, "Slider");
    nav.currentIdPage = currentIdPage;
    nav.pagePrefab = {"Page", [](engine::GameObject& g) { g.AddComponent<engine::RectTransform>(); }};
    nav.tabPrefab = {"TabButton", [](engine::GameObject& g) {
                       g.AddComponent<engine::RectTransform>();
                       g.AddComponent<engine::UiAnimator>();
                       auto& tab = g.AddComponent<VexoTabUI>();
                       tab.iconsTab = &g.AddComponent<engine::Image>();
                       tab.nameTab = &g.AddComponent<engine::Text>();
                     }};
    for (size_t j = 0; j < withWindow.size(); ++j) {
      VexoTab tab;
      tab.nameTab = "Tab" + std::to_string(j);
      tab.iconTab = std::make_shared<engine::Sprite>("Icon" + std::to_string(j));
      // Left unset, the window is empty, and the navigation makes that tab Disabled.
      if (withWindow[j]) tab.window = Window("Window" + std::to_string(j));
      nav.page.push_back(tab);
    }
    // The fields above must be complete here: this frame builds the pages and buttons from them.
    Step(1);
    // No layout group arranges these buttons, so they are spread by hand. Otherwise the marker
    // would have the same target for each tab.
    for (size_t j = 0; j < nav.tabSpawn.size(); ++j) nav.tabSpawn[j]->SetLocalPosition({200.0f * static_cast<float>(j), 0, 0});
    return nav;
  }

  // The navigation keeps the position in a vector of its own beside the transform. Both are set,
  // so the next step starts from x whichever of them it reads.
  static void PlaceContent(VexoTabBarNavigation& nav, float x) {
    nav.contentVector = {x, 0};
    nav.content->SetAnchoredPosition(nav.contentVector);
  }
  static float ContentX(const VexoTabBarNavigation& nav) { return nav.content->AnchoredPosition().x; }

  // Smoothstep is 3t² - 2t³; with t = 0.02 x 10 = 0.2 that gives 0.12 - 0.016 = 0.104.
  static constexpr float kS = 0.104f;  // smoothstep(0.02 s x 10)
};

TEST_F(VexoTabBarNavigationTest, PagesAreOneCanvasWideEachWithItsWindowShownAndItsTabButton) {
  VexoTabBarNavigation& nav = Make({true, false, true}, 2);

  ASSERT_TRUE(nav.IsBuilt());
  EXPECT_EQ(nav.content->SizeDelta(), (engine::Vector2{kW, 1920}));
  ASSERT_EQ(nav.pagesSpawn.size(), 3u);
  for (size_t j = 0; j < 3; ++j) {
    EXPECT_EQ(nav.pagesSpawn[j]->AnchoredPosition(), (engine::Vector2{kW * static_cast<float>(j), 0}));
    // The opposite of the page's own position: moving the content there brings page j into view.
    EXPECT_EQ(nav.contentsPage[j], (engine::Vector2{-kW * static_cast<float>(j), 0}));
    EXPECT_EQ(nav.pagesSpawn[j]->GetTransform().ChildCount(), j == 1 ? 0u : 1u);  // the window, shown
    EXPECT_EQ(nav.allTab[j]->nameTab->GetText(), "Tab" + std::to_string(j));
  }
  // Page 0 has its window shown although page 2 is selected, so a swipe never uncovers an empty
  // page that should have one.
  EXPECT_TRUE(Shown(*nav.page[0].window));
  using S = VexoTabUI::StateTab;
  EXPECT_EQ(nav.allTab[0]->CurrentStateTab(), S::Enabled);
  EXPECT_EQ(nav.allTab[0]->iconsTab->GetColor(), (engine::Color{1, 1, 1, 1}));
  EXPECT_EQ(nav.allTab[1]->CurrentStateTab(), S::Disabled);
  // A disabled tab keeps its icon, drawn at half opacity.
  EXPECT_EQ(nav.allTab[1]->iconsTab->GetColor(), (engine::Color{1, 1, 1, 0.5f}));
  EXPECT_EQ(nav.allTab[2]->CurrentStateTab(), S::Selected);
  EXPECT_TRUE(nav.allTab[2]->animator->GetBool("Enabled"));
  EXPECT_EQ(nav.SelectedPageId(), 2);
}

TEST_F(VexoTabBarNavigationTest, EachPhysicsStepCoversTheSmoothstepFractionOfTheRemainingDistance) {
  struct Case {
    float speedScroll;
    float afterOneStep;  // the content's x after one step from 0 towards page 1 (-1080)
  };
  // Speed 10 covers 0.104 of 1080, so the content stands at -112.32 after one step. Speed 50 gives
  // t = 1 and arrives at once; 400 gives t = 8, which must be clamped to 1 or the content would
  // overshoot.
  for (const Case& c : {Case{10, -kW * kS}, Case{0, 0}, Case{50, -kW}, Case{400, -kW}}) {
    SCOPED_TRACE(c.speedScroll);
    VexoTabBarNavigation& nav = Make({true, true});
    nav.speedScroll = c.speedScroll;
    PlaceContent(nav, 0);
    // The marker's odd y is there to show that following a tab changes x alone.
    nav.slider->SetAnchoredPosition({0, 7});
    nav.SetActiveWindow(1);
    Step(1);
    EXPECT_NEAR(ContentX(nav), c.afterOneStep, 1e-3);
    // The marker moves by the same fraction towards the selected tab button (x 200); its y stays.
    EXPECT_NEAR(nav.slider->AnchoredPosition().x, 200 * c.afterOneStep / -kW, 1e-3);
    EXPECT_EQ(nav.slider->AnchoredPosition().y, 7);
    // Removed at once, so the next case runs with a single navigation.
    engine::DestroyImmediate(nav.GetGameObject());
  }
}

TEST_F(VexoTabBarNavigationTest, ASwipeSettlesOnTheNearestPageWithAWindowTheFirstOnATie) {
  struct Case {
    float releasedAt;
    int page;
  };
  // The middle page has no window: it is never settled on.
  for (const Case& c : {Case{-1000, 0}, Case{-1200, 2}, Case{-1080, 0}, Case{-1500, 2}, Case{100, 0}}) {
    SCOPED_TRACE(c.releasedAt);
    VexoTabBarNavigation& nav = Make({true, false, true});
    PlaceContent(nav, c.releasedAt);
    // While this flag is set the content isn't pulled to a page, so it must stay exactly where it
    // was put.
    nav.isScroll = true;  // a swipe held still where it ended
    Step(1);
    EXPECT_FLOAT_EQ(ContentX(nav), c.releasedAt);  // still following the (still) pointer
    nav.isScroll = false;
    // At speedScroll 10 a step leaves 0.896 of the distance, so 2160 shrinks below 0.01 in about
    // 112 steps; 300 leave room to spare.
    Step(300);
    EXPECT_EQ(nav.SelectedPageId(), c.page);
    EXPECT_EQ(nav.allTab[static_cast<size_t>(c.page)]->CurrentStateTab(), VexoTabUI::StateTab::Selected);
    EXPECT_NEAR(ContentX(nav), -kW * static_cast<float>(c.page), 1e-2);
    EXPECT_NEAR(nav.slider->AnchoredPosition().x, 200.0f * static_cast<float>(c.page), 1e-2);
    engine::DestroyImmediate(nav.GetGameObject());
  }
}

TEST_F(VexoTabBarNavigationTest, ADragMovesThePagesUnlessItStartsOverTheIgnoredTag) {
  for (bool overTagged : {false, true}) {
    SCOPED_TRACE(overTagged);
    VexoTabBarNavigation& nav = Make({true, true, true});
    nav.sensScroll = 100;
    nav.tagCast = "NoSwipe";
    engine::GameObject* blocker = nullptr;
    if (overTagged) {
      blocker = &engine::testing::MakeUiCanvas("Blocker", 10);
      // The box spans 0 to 2000 both ways, so the whole path from 1900 to 650 at y 500 stays over
      // the tag.
      engine::testing::MakeUiBox(*blocker, "Slider", {0, 0, 2000, 2000}).SetTag("NoSwipe");
    }
    // With F as the current frame, the press comes at F+1, the moves at F+2 to F+26 and the
    // release at F+27. The steps of 2, 24 and 1 below stop at the first move, the last move and
    // the release.
    const int start = engine::Time::FrameCount() + 1;
    float x = 1900;  // to 650: over the blocker all along
    input.At(start, engine::InputEvent::PointerDown({x, 500}));
    for (int f = 1; f <= 25; ++f) input.At(start + f, engine::InputEvent::PointerMove({x -= 50, 500}));
    input.At(start + 26, engine::InputEvent::PointerUp({x, 500}));

    Step(2);
    EXPECT_TRUE(nav.isScroll);  // a move of 50 px (axis 5) starts the swipe; over the tag the next step ends it
    Step(24);
    if (overTagged) {
      EXPECT_FLOAT_EQ(ContentX(nav), 0);
    } else {
      EXPECT_LT(ContentX(nav), -kW);  // followed the pointer past the second page
      // The content has gone beyond page 1 but is still nearer to it than to page 2, so page 1 is
      // selected before the pointer is let go.
      EXPECT_EQ(nav.SelectedPageId(), 1);
    }
    Step(1);  // released
    EXPECT_FALSE(nav.isScroll);
    Step(300);
    EXPECT_NEAR(ContentX(nav), overTagged ? 0 : -kW, 1e-2);
    engine::DestroyImmediate(nav.GetGameObject());
    if (blocker != nullptr) engine::DestroyImmediate(*blocker);
  }
}

TEST_F(VexoTabBarNavigationTest, ASwipeByTouchSettlesOnTheNextPageAndTheMarkerFollowsItsLaidOutTab) {
  // A screen as a game builds it: under a canvas, the tab buttons in a row laid out by a group.
  auto& canvas = engine::testing::MakeUiCanvas("Screen");
  auto& root = engine::GameObject::Create("Tabs");
  root.GetTransform().SetParent(&canvas.GetTransform(), false);
  auto& rootRect = root.AddComponent<engine::RectTransform>();
  // Stretched anchors with a size delta of 0 make the root fill the canvas.
  rootRect.SetAnchors({0, 0}, {1, 1});
  rootRect.SetSizeDelta({0, 0});
  auto& nav = root.AddComponent<VexoTabBarNavigation>();
  nav.content = &RectChild(root, "Content");
  engine::RectTransform& bar = RectChild(root, "TabBar");
  bar.SetSizeDelta({1080, 160});
  auto& row = bar.GetGameObject().AddComponent<engine::HorizontalLayoutGroup>();
  // Three buttons of 200 and two gaps of 20 make 640, so the row starts at -320 and the first
  // centre is 100 further, at -220.
  row.spacing = 20;
  row.childAlignment = engine::TextAnchor::MiddleCenter;
  nav.contentTabBar = &bar;
  nav.slider = &RectChild(root, "Slider");
  nav.currentIdPage = 0;
  nav.sensScroll = 100;
  nav.pagePrefab = {"Page", [](engine::GameObject& g) { g.AddComponent<engine::RectTransform>(); }};
  nav.tabPrefab = {"TabButton", [](engine::GameObject& g) {
                     g.AddComponent<engine::RectTransform>().SetSizeDelta({200, 120});
                     g.AddComponent<engine::UiAnimator>();
                     auto& tab = g.AddComponent<VexoTabUI>();
                     tab.iconsTab = &g.AddComponent<engine::Image>();
                     tab.nameTab = &g.AddComponent<engine::Text>();
                   }};
  for (int j = 0; j < 3; ++j) {
    VexoTab tab;
    tab.window = Window("Page" + std::to_string(j));
    // The name and icon stay unset; this test looks at positions and selection.
    nav.page.push_back(tab);
  }
  Step(2);  // built, then laid out
  ASSERT_TRUE(nav.IsBuilt());
  // Three buttons of 200 with 20 between, centred in the bar: at -220, 0 and 220 from its centre.
  for (int j = 0; j < 3; ++j)
    EXPECT_NEAR(nav.tabSpawn[static_cast<size_t>(j)]->LocalPosition().x, 220.0f * static_cast<float>(j - 1), 1e-3);
  Step(300);
  EXPECT_NEAR(nav.slider->AnchoredPosition().x, -220, 1e-2);  // under the first button

  // The press, 15 moves from 1000 down to 250 and the release take 17 frames, so the 17 steps
  // below end on the release.
  const int start = engine::Time::FrameCount() + 1;
  float x = 1000;
  input.At(start, engine::InputEvent::PointerDown({x, 900}));
  for (int f = 1; f <= 15; ++f) input.At(start + f, engine::InputEvent::PointerMove({x -= 50, 900}));
  input.At(start + 16, engine::InputEvent::PointerUp({x, 900}));
  Step(17);
  EXPECT_FALSE(nav.isScroll);
  // The page is chosen by the time of the release; the 300 steps after it are for the content and
  // the marker to arrive.
  EXPECT_EQ(nav.SelectedPageId(), 1);
  Step(300);
  EXPECT_NEAR(ContentX(nav), -kW, 1e-2);
  EXPECT_NEAR(nav.slider->AnchoredPosition().x, 0, 1e-2);  // under the middle button
  EXPECT_EQ(nav.allTab[1]->CurrentStateTab(), VexoTabUI::StateTab::Selected);
}

TEST_F(VexoTabBarNavigationTest, ASwipeStartsOnlyOnceAFramesMoveExceedsOneAxisUnit) {
  VexoTabBarNavigation& nav = Make({true, true});
  const int start = engine::Time::FrameCount() + 1;
  input.At(start, engine::InputEvent::PointerDown({500, 500}))
      .At(start + 1, engine::InputEvent::PointerMove({490, 500}))   // 10 px: an axis of exactly -1
      .At(start + 2, engine::InputEvent::PointerMove({479, 500}));  // 11 px
  // Plays the press and the 10 px move. Exactly one axis unit isn't enough, since the limit itself
  // is excluded; the 11 px of the next frame give 1.1 and start the swipe.
  Step(2);
  EXPECT_FALSE(nav.isScroll);
  Step();
  EXPECT_TRUE(nav.isScroll);
}

TEST_F(VexoTabBarNavigationTest, OneTabIsSelectedAcrossNavigationsAndDisabledTabsIgnoreClicks) {
  // Both navigations stay alive in this test because the selected tab is shared between them:
  // selecting a tab in one deselects the tab of the other.
  VexoTabBarNavigation& a = Make({true, false});
  VexoTabBarNavigation& b = Make({true, true}, 1);
  using S = VexoTabUI::StateTab;
  EXPECT_EQ(a.allTab[0]->CurrentStateTab(), S::UnSelected);  // b's start took the selection
  EXPECT_EQ(b.allTab[1]->CurrentStateTab(), S::Selected);

  a.allTab[0]->Click();
  EXPECT_EQ(a.allTab[0]->CurrentStateTab(), S::Selected);
  EXPECT_EQ(b.allTab[1]->CurrentStateTab(), S::UnSelected);
  EXPECT_FALSE(b.allTab[1]->animator->GetBool("Enabled"));
  // Losing the selected look doesn't move a navigation: the tab state is shared, the page is its
  // own.
  EXPECT_EQ(b.SelectedPageId(), 1);  // b keeps its page

  a.allTab[1]->Click();  // Disabled
  EXPECT_EQ(a.SelectedPageId(), 0);
  EXPECT_EQ(a.allTab[0]->CurrentStateTab(), S::Selected);

  // The tab to deselect and the tab to select are the same here, so the end state has to be
  // Selected.
  a.allTab[0]->SetStateTab();  // reselecting leaves it selected
  EXPECT_EQ(a.allTab[0]->CurrentStateTab(), S::Selected);
  // A value outside the enum is refused with an exception.
  EXPECT_THROW(a.allTab[0]->SetCurrentStateTab(static_cast<S>(7)), std::out_of_range);
}

TEST_F(VexoTabBarNavigationTest, ABadStartPageIsReportedAndThePagesStillWork) {
  VexoTabBarNavigation& nav = Make({true}, 1);  // page 1 needs two pages
  EXPECT_TRUE(LogCapture().Contains(engine::LogType::Exception, "no page 1"));
  EXPECT_EQ(nav.SelectedPageId(), 0);
  // A bad index in a direct call reaches the caller, while the one found during the build above
  // was logged.
  EXPECT_THROW(nav.SetActiveWindow(-1), std::out_of_range);
  // Pushed off its place to prove that settling still works after the failed start: the content
  // has to come back to page 0.
  PlaceContent(nav, -300);
  Step(300);
  EXPECT_NEAR(ContentX(nav), 0, 1e-2);
}

// The simple tab bar needs neither the manager nor windows, so the plain engine fixture is enough.
class VexoTabBarTest : public engine::testing::EngineFixture {};

TEST_F(VexoTabBarTest, OpenTabShowsOnlyThatTabsContentWithTheOpenSprite) {
  VexoTabBar bar;
  bar.enabledTab = std::make_shared<engine::Sprite>("Open");
  bar.disableTab = std::make_shared<engine::Sprite>("Closed");
  for (int i = 0; i < 3; ++i) {
    Tab tab;
    tab.button = &engine::GameObject::Create("Button").AddComponent<engine::Image>();
    tab.activationObject = &engine::GameObject::Create("Content").GetTransform();
    bar.tabs.push_back(tab);
  }
  struct Case {
    int id;
    int open;  // -1: none
  };
  // Opening 0 after 1 must close tab 1 again. The indexes -1 and 3 lie just outside the three
  // tabs: they close all of them and don't throw.
  for (const Case& c : {Case{1, 1}, Case{0, 0}, Case{-1, -1}, Case{3, -1}}) {
    SCOPED_TRACE(c.id);
    bar.OpenTab(c.id);
    for (int i = 0; i < 3; ++i) {
      const Tab& tab = bar.tabs[static_cast<size_t>(i)];
      EXPECT_EQ(tab.activationObject->GetGameObject().ActiveSelf(), i == c.open);
      // The button sprite is checked with the content on each tab, so a closed tab must also get
      // its closed look back.
      EXPECT_EQ(tab.button->GetSprite(), i == c.open ? bar.enabledTab : bar.disableTab);
    }
  }
}

}  // namespace
}  // namespace vexo
