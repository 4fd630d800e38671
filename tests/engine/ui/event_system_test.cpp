#include "engine/ui/event_system.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/input/input.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/canvas_group.hpp"
#include "tests/engine/ui/ui_test_support.hpp"

namespace engine {
namespace {

using testing::UiFixture;

// Records the pointer events that reach its object.
class PointerRecorder : public Component,
                        public IPointerDownHandler,
                        public IPointerUpHandler,
                        public IPointerClickHandler,
                        public IBeginDragHandler,
                        public IDragHandler,
                        public IEndDragHandler {
 public:
  std::vector<std::string> events;
  void OnPointerDown(PointerEventData&) override { events.push_back("down"); }
  void OnPointerUp(PointerEventData&) override { events.push_back("up"); }
  void OnPointerClick(PointerEventData&) override { events.push_back("click"); }
  void OnBeginDrag(PointerEventData& e) override { events.push_back("begin " + std::to_string(static_cast<int>(e.position.x))); }
  void OnDrag(PointerEventData& e) override { events.push_back("drag " + std::to_string(static_cast<int>(e.position.x))); }
  void OnEndDrag(PointerEventData&) override { events.push_back("end"); }
};

class EventSystemTest : public UiFixture {
 protected:
  // A button at `rect` (canvas pixels from the bottom-left) counting its clicks.
  Button& MakeButton(GameObject& parent, const std::string& name, ScreenRect rect, int& clicks) {
    auto& go = MakeChild(parent, name, {0, 0}, {rect.x, rect.y}, {rect.width, rect.height}, {0, 0});
    auto& button = go.AddComponent<Button>();
    button.onClick.Subscribe([&clicks] { ++clicks; });
    return button;
  }
  // Down at one frame, up at the next, at screen pixels.
  void Tap(Vector2 p) {
    const int next = Time::FrameCount() + 1;
    input.At(next, InputEvent::PointerDown({p.x, p.y})).At(next + 1, InputEvent::PointerUp({p.x, p.y}));
    Step(2);
  }
};

TEST_F(EventSystemTest, ATapOnAButtonClicksItAndATapBesideItDoesNot) {
  auto& canvas = MakeCanvas();
  int clicks = 0;
  MakeButton(canvas, "Button", {100, 100, 200, 80}, clicks);
  Step();  // laid out: now it can be seen, and tapped
  Tap({150, 130});
  EXPECT_EQ(clicks, 1);
  for (Vector2 beside : {Vector2{99, 130}, Vector2{300, 130}, Vector2{150, 180}, Vector2{150, 99}}) {
    Tap(beside);
    EXPECT_EQ(clicks, 1) << beside.x << ", " << beside.y;
  }
  // Pressed on it and released beside it: no click; pressed beside and released on it: none either.
  input.At(Time::FrameCount() + 1, InputEvent::PointerDown({150, 130}))
      .At(Time::FrameCount() + 2, InputEvent::PointerMove({400, 130}))
      .At(Time::FrameCount() + 3, InputEvent::PointerUp({400, 130}));
  Step(3);
  input.At(Time::FrameCount() + 1, InputEvent::PointerDown({400, 130}))
      .At(Time::FrameCount() + 2, InputEvent::PointerUp({150, 130}));
  Step(2);
  EXPECT_EQ(clicks, 1);
}

TEST_F(EventSystemTest, OfTwoOverlappingButtonsTheFrontOneWins) {
  auto& back = MakeCanvas("Back", 0);
  auto& front = MakeCanvas("Front", 1);
  int a = 0, b = 0, c = 0, d = 0;
  // Canvas order beats creation order: the later-made button of the lower canvas is behind.
  MakeButton(front, "OnFront", {0, 0, 200, 200}, a);
  MakeButton(back, "OnBack", {0, 0, 200, 200}, b);
  // Within one canvas the later sibling is in front.
  MakeButton(back, "Earlier", {500, 500, 200, 200}, c);
  MakeButton(back, "Later", {500, 500, 200, 200}, d);
  Step();
  Tap({100, 100});
  Tap({600, 600});
  EXPECT_EQ((std::vector<int>{a, b, c, d}), (std::vector<int>{1, 0, 0, 1}));
  back.GetTransform().GetChild(1).SetAsLastSibling();  // "Earlier" moves in front
  Step();
  Tap({600, 600});
  EXPECT_EQ(c, 1);
}

TEST_F(EventSystemTest, AHiddenCanvasGroupBlocksNothingAndTakesNothing) {
  auto& canvas = MakeCanvas();
  int under = 0, onPanel = 0;
  MakeButton(canvas, "Under", {0, 0, 1080, 1920}, under);
  auto& panel = MakeChild(canvas, "Panel", {0, 0}, {0, 0}, {1080, 1920}, {0, 0});
  auto& group = panel.AddComponent<CanvasGroup>();
  MakeButton(panel, "OnPanel", {400, 400, 200, 200}, onPanel);
  Step();
  Tap({500, 500});
  Tap({100, 100});  // the panel's own image takes it
  EXPECT_EQ(onPanel, 1);
  EXPECT_EQ(under, 0);

  group.SetAlpha(0);  // hidden as VexoShowHideCanvasGroup hides
  group.SetInteractable(false);
  group.SetBlocksRaycasts(false);
  Tap({500, 500});
  Tap({100, 100});
  EXPECT_EQ(onPanel, 1);
  EXPECT_EQ(under, 2);

  group.SetBlocksRaycasts(true);  // seen and hit, but not interactable: the tap stops there unclicked
  Tap({500, 500});
  EXPECT_EQ(onPanel, 1);
  EXPECT_EQ(under, 2);
  EXPECT_FALSE(panel.GetTransform().GetChild(0).GetGameObject().GetComponent<Button>()->Click());
}

// A canvas group whose component is switched off has no say: what is under it is drawn, hit and
// clicked as without a group, whatever the group's own settings.
TEST_F(EventSystemTest, ADisabledCanvasGroupHidesNothingAndStopsNoTap) {
  auto& canvas = MakeCanvas();
  int under = 0, onPanel = 0;
  MakeButton(canvas, "Under", {0, 0, 1080, 1920}, under);
  auto& panel = MakeChild(canvas, "Panel", {0, 0}, {0, 0}, {1080, 1920}, {0, 0});
  auto& group = panel.AddComponent<CanvasGroup>();
  Button& button = MakeButton(panel, "OnPanel", {400, 400, 200, 200}, onPanel);
  group.SetAlpha(0);
  group.SetInteractable(false);
  group.SetBlocksRaycasts(false);
  group.SetEnabled(false);
  Step();
  Tap({500, 500});
  EXPECT_EQ(onPanel, 1);
  EXPECT_EQ(under, 0);
  EXPECT_TRUE(button.Click());
  const UiDrawItem* drawn = UiSystem::Current().Find(*button.GetGameObject().GetComponent<RectTransform>());
  ASSERT_NE(drawn, nullptr);
  EXPECT_EQ(drawn->alpha, 1);
  EXPECT_TRUE(drawn->interactable);
  EXPECT_TRUE(drawn->blocksRaycasts);
}

TEST_F(EventSystemTest, InactiveObjectsAndGraphicsWithoutRaycastTargetAreNotHit) {
  auto& canvas = MakeCanvas();
  auto& box = MakeChild(canvas, "Box", {0, 0}, {0, 0}, {100, 100}, {0, 0});
  auto& label = MakeChild(box, "Label", {0, 0}, {0, 0}, {100, 100}, {0, 0});
  label.GetComponent<Image>()->raycastTarget = false;
  Step();
  std::vector<RaycastResult> hits;
  EventSystem::RaycastAll({{50, 50}}, hits);
  ASSERT_EQ(hits.size(), 1u);
  EXPECT_EQ(hits[0].gameObject.TryGet(), &box);
  box.SetActive(false);  // after the layout: the ray cast still checks
  EXPECT_FALSE(EventSystem::IsPointerOverUi({50, 50}));
}

TEST_F(EventSystemTest, ADragBeginsPastTheThresholdGoesToItsHandlerAndCancelsTheClick) {
  auto& canvas = MakeCanvas();
  auto& area = MakeChild(canvas, "Area", {0, 0}, {0, 0}, {1080, 600}, {0, 0});
  auto& recorder = area.AddComponent<PointerRecorder>();
  auto& child = MakeChild(area, "Child", {0, 0}, {0, 0}, {200, 200}, {0, 0});  // events bubble up to Area
  (void)child;
  Step();
  const int f = Time::FrameCount() + 1;
  input.At(f, InputEvent::PointerDown({100, 100}))
      .At(f + 1, InputEvent::PointerMove({105, 100}))  // under the threshold
      .At(f + 2, InputEvent::PointerMove({130, 100}))
      .At(f + 3, InputEvent::PointerMove({400, 100}))
      .At(f + 4, InputEvent::PointerUp({400, 100}));
  Step(5);
  EXPECT_EQ(recorder.events, (std::vector<std::string>{"down", "begin 130", "drag 130", "drag 400", "up", "end"}));

  recorder.events.clear();
  Tap({100, 100});
  EXPECT_EQ(recorder.events, (std::vector<std::string>{"down", "up", "click"}));
}

TEST_F(EventSystemTest, TheSameTapsLandOnTheSameButtonsAtEveryScreenSize) {
  for (auto [w, h] : {std::pair{1080, 1920}, {720, 1280}, {1440, 2560}}) {
    SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
    Screen::SetResolution(w, h);
    auto& canvas = MakeCanvas();
    int top = 0, bottom = 0;
    auto& topButton = MakeChild(canvas, "Top", {0.5f, 1}, {0, -200}, {400, 150}).AddComponent<Button>();
    topButton.onClick.Subscribe([&top] { ++top; });
    auto& bottomButton = MakeChild(canvas, "Bottom", {0.5f, 0}, {0, 200}, {400, 150}).AddComponent<Button>();
    bottomButton.onClick.Subscribe([&bottom] { ++bottom; });
    Step();
    const float s = static_cast<float>(w) / 1080;
    Tap({540 * s, (1920 - 200) * s});
    Tap({540 * s, 200 * s});
    Tap({540 * s, 960 * s});  // between them
    EXPECT_EQ(top, 1);
    EXPECT_EQ(bottom, 1);
    EXPECT_EQ(UiScreenCenter(topButton.GetGameObject()).value().y, (1920 - 200) * s);
    DestroyImmediate(canvas);
  }
}

}  // namespace
}  // namespace engine
