/*
 * Checks the path from canvas scale to screen rectangles. The scaler turns a screen size into a
 * factor against a 1080 x 1920 reference, anchors, pivots and layout groups place children in
 * canvas units, and Layout() brings the result to the screen. Most tests change the resolution or
 * a setting, call Layout() again and compare rectangles given as left, bottom, width and height in
 * pixels, with y growing upwards.
 */
#include <gtest/gtest.h>

#include "engine/ui/layout_group.hpp"
#include "tests/engine/ui/ui_test_support.hpp"

namespace engine {
namespace {

using testing::UiFixture;

class UiLayoutTest : public UiFixture {};

TEST_F(UiLayoutTest, TheScalerMatchesTheReferenceByWidthHeightOrAMixOrFitsItWhole) {
  using Mode = CanvasScaler::ScreenMatchMode;
  struct Case {
    int width, height;
    float match;
    float scale;
    // Rows that leave out the mode get the width-or-height match.
    Mode mode = Mode::MatchWidthOrHeight;
  };
  // For 2160 x 960 the ratios are 2 by width and 0.5 by height. A plain average would give 1.25;
  // the expected 1 means the mix is geometric.
  for (const Case& c : {Case{1080, 1920, 0, 1}, Case{720, 1280, 0, 2.0f / 3}, Case{1440, 2560, 0.5f, 4.0f / 3},
                        Case{1080, 2400, 0, 1}, Case{1080, 2400, 1, 1.25f},
                        Case{2160, 960, 0.5f, 1},  // twice as wide, half as high: the mix keeps 1
                        // Expand takes the smaller ratio, whatever the match says: by width on a tall
                        // screen, by height on a landscape one.
                        Case{1080, 2400, 1, 1, Mode::Expand}, Case{720, 1280, 1, 2.0f / 3, Mode::Expand},
                        Case{1920, 1080, 0, 0.5625f, Mode::Expand}}) {
    Screen::SetResolution(c.width, c.height);
    CanvasScaler scaler;
    scaler.matchWidthOrHeight = c.match;
    scaler.screenMatchMode = c.mode;
    EXPECT_NEAR(scaler.ScaleFor(static_cast<float>(c.width), static_cast<float>(c.height)), c.scale, 1e-4f)
        << c.width << "x" << c.height << " match " << c.match << " mode " << static_cast<int>(c.mode);
  }
}

TEST_F(UiLayoutTest, TheRootCanvasIsTheScreenInCanvasUnits) {
  Screen::SetResolution(720, 1280);
  auto& canvas = MakeCanvas();
  auto& rect = *canvas.GetComponent<RectTransform>();
  // The scale is 720 / 1080 = 2/3, so the canvas stays 1080 x 1920 in its own units while its
  // screen rectangle below is 720 x 1280.
  EXPECT_NEAR(rect.Size().x, 1080, 0.01f);
  EXPECT_NEAR(rect.SizeDelta().y, 1920, 0.01f);
  UiSystem::Current().Layout();
  EXPECT_RECT_NEAR(RectOf(canvas), 0, 0, 720, 1280);
}

TEST_F(UiLayoutTest, AnchorsPivotAndSizeDeltaPlaceAChildOnTheScreen) {
  auto& canvas = MakeCanvas();
  // The top-right corner, 10 px in; a strip along the bottom, 50 px in from each side; the centre.
  auto& corner = MakeChild(canvas, "Corner", {1, 1}, {-10, -10}, {200, 100}, {1, 1});
  auto& strip = GameObject::Create("Strip");
  strip.GetTransform().SetParent(&canvas.GetTransform(), false);
  auto& stripRect = strip.AddComponent<RectTransform>();
  stripRect.SetAnchors({0, 0}, {1, 0});
  stripRect.SetPivot({0.5f, 0});
  // The anchors are apart in x, so the size delta adds to the span between them: 1080 - 100 = 980
  // wide, with 50 left on each side. In y they coincide, and 150 is the height itself.
  stripRect.SetSizeDelta({-100, 150});
  stripRect.SetAnchoredPosition({0, 20});
  auto& centre = MakeChild(canvas, "Centre", {0.5f, 0.5f}, {0, 0}, {300, 300});

  for (auto [w, h] : {std::pair{1080, 1920}, {720, 1280}, {1440, 2560}}) {
    Screen::SetResolution(w, h);
    UiSystem::Current().Layout();
    const float s = static_cast<float>(w) / 1080;
    // The corner's pivot is its own top right, at (1070, 1910). Taking off 200 x 100 puts the
    // bottom-left at (870, 1810), which then scales with the screen.
    EXPECT_RECT_NEAR(RectOf(corner), (1080 - 210) * s, (1920 - 110) * s, 200 * s, 100 * s);
    EXPECT_RECT_NEAR(RectOf(strip), 50 * s, 20 * s, 980 * s, 150 * s);
    EXPECT_RECT_NEAR(RectOf(centre), 390 * s, 810 * s, 300 * s, 300 * s);
  }

  // A wider screen matched by height: the corner follows the right edge, the strip stretches.
  canvas.GetComponent<CanvasScaler>()->matchWidthOrHeight = 1;
  // By height the scale is 1920 / 1920 = 1, so the canvas becomes 1440 wide and the strip 1440 -
  // 100 = 1340.
  Screen::SetResolution(1440, 1920);
  UiSystem::Current().Layout();
  EXPECT_RECT_NEAR(RectOf(corner), 1440 - 210, 1810, 200, 100);
  EXPECT_RECT_NEAR(RectOf(strip), 50, 20, 1340, 150);
  // Layout moves the rectangle but must leave the authored offset as it was.
  EXPECT_EQ(corner.GetComponent<RectTransform>()->AnchoredPosition(), (Vector2{-10, -10}));
}

TEST_F(UiLayoutTest, MovingTheTransformMovesTheAnchoredPositionAndScaleShrinksTheRectangle) {
  auto& canvas = MakeCanvas();
  auto& box = MakeChild(canvas, "Box", {0, 0}, {100, 100}, {50, 50});
  UiSystem::Current().Layout();
  box.GetTransform().SetPosition({500, 600, 0});  // world x, y are screen pixels
  // This layout has to take over the moved position, not put the box back at (100, 100).
  UiSystem::Current().Layout();
  EXPECT_EQ(box.GetComponent<RectTransform>()->AnchoredPosition(), (Vector2{500, 600}));
  // The pivot is the centre, so the left edge is 500 - 25 and the bottom 600 - 25.
  EXPECT_RECT_NEAR(RectOf(box), 475, 575, 50, 50);
  box.GetTransform().SetLocalScale({0.5f, 0.5f, 1});
  // Read without another layout: the scale counts at once and shrinks the box around its pivot,
  // 500 - 12.5 = 487.5.
  EXPECT_RECT_NEAR(RectOf(box), 487.5f, 587.5f, 25, 25);
}

TEST_F(UiLayoutTest, DrawOrderIsCanvasOrderThenHierarchyWithLaterSiblingsInFront) {
  auto& front = MakeCanvas("Front", 5);
  auto& back = MakeCanvas("Back", 1);
  auto& tie = MakeCanvas("Tie", 1);  // same order as Back, made later: in front of it
  auto& a = MakeChild(back, "A", {0.5f, 0.5f}, {}, {10, 10});
  MakeChild(a, "A1", {0.5f, 0.5f}, {}, {10, 10});
  MakeChild(back, "B", {0.5f, 0.5f}, {}, {10, 10});
  MakeChild(front, "F", {0.5f, 0.5f}, {}, {10, 10});
  auto& hidden = MakeChild(back, "Hidden", {0.5f, 0.5f}, {}, {10, 10});
  hidden.SetActive(false);
  (void)tie;
  Step();
  std::vector<std::string> order;
  for (const UiDrawItem& item : UiSystem::Current().DrawList()) order.push_back(item.rect->Name());
  // A parent comes before its children, so A1 sits between A and B. The inactive child is missing
  // from the list.
  EXPECT_EQ(order, (std::vector<std::string>{"Back", "A", "A1", "B", "Tie", "Front", "F"}));
  EXPECT_EQ(UiSystem::Current().LayoutFrame(), 1u);
}

TEST_F(UiLayoutTest, RowsAndColumnsPlaceChildrenWithPaddingSpacingAndAlignment) {
  auto& canvas = MakeCanvas();
  auto& bar = MakeChild(canvas, "Bar", {0, 0}, {0, 0}, {1000, 200}, {0, 0});
  auto& row = bar.AddComponent<HorizontalLayoutGroup>();
  row.padding = {.left = 20, .right = 20, .top = 10, .bottom = 10};
  row.spacing = 30;
  // In height, 200 less the padding leaves 180; a 100 px child centred in it starts at 10 + 40 =
  // 50.
  row.childAlignment = TextAnchor::MiddleCenter;
  // The centre anchors given here do not decide the place; the group sets it.
  for (int i = 0; i < 3; ++i) MakeChild(bar, "Tab" + std::to_string(i), {0.5f, 0.5f}, {}, {200, 100});
  UiSystem::Current().Layout();
  // Content 3 x 200 + 2 x 30 = 660 in an inner width of 960: 150 free on each side of it.
  for (int i = 0; i < 3; ++i)
    EXPECT_RECT_NEAR(RectOf(bar.GetTransform().GetChild(static_cast<size_t>(i)).GetGameObject()),
                     20 + 150 + 230.0f * static_cast<float>(i), 50, 200, 100);

  row.childAlignment = TextAnchor::UpperLeft;
  row.childControlWidth = row.childForceExpandWidth = true;  // share the free space
  UiSystem::Current().Layout();
  // Sharing 960 less two gaps of 30 gives 300 per child. Upper alignment puts the bottom at 200 -
  // 10 - 100 = 90, and the height stays 100 because only the width is controlled.
  EXPECT_RECT_NEAR(RectOf(bar.GetTransform().GetChild(2).GetGameObject()), 20 + 2 * (300 + 30), 90, 300, 100);

  auto& column = MakeChild(canvas, "Column", {0, 1}, {0, 0}, {300, 1000}, {0, 1});
  column.AddComponent<VerticalLayoutGroup>().spacing = 10;
  MakeChild(column, "Row0", {0.5f, 0.5f}, {}, {300, 100});
  MakeChild(column, "Row1", {0.5f, 0.5f}, {}, {300, 50}).SetActive(false);  // skipped
  MakeChild(column, "Row2", {0.5f, 0.5f}, {}, {300, 100});
  UiSystem::Current().Layout();
  // Row2 ends 100 + 10 + 100 = 210 below the top. The inactive row takes neither its height nor a
  // gap, though it still counts as child 1.
  EXPECT_RECT_NEAR(RectOf(column.GetTransform().GetChild(2).GetGameObject()), 0, 1920 - 210, 300, 100);
}

TEST_F(UiLayoutTest, AGridFillsRowsLeftToRightThenDownAndAFitterGrowsAList) {
  auto& canvas = MakeCanvas();
  // The height starts at 0 and comes from the fitter. With the pivot at the top, the list grows
  // downwards and its top edge stays at 1920.
  auto& list = MakeChild(canvas, "List", {0, 1}, {0, 0}, {700, 0}, {0, 1});
  auto& grid = list.AddComponent<GridLayoutGroup>();
  grid.cellSize = {200, 260};
  grid.spacing = {20, 30};
  grid.padding = {.left = 10, .right = 10, .top = 10, .bottom = 10};
  grid.constraint = GridLayoutGroup::Constraint::FixedColumnCount;
  grid.constraintCount = 3;
  auto& fitter = list.AddComponent<ContentSizeFitter>();
  fitter.verticalFit = ContentSizeFitter::FitMode::PreferredSize;
  for (int i = 0; i < 5; ++i) MakeChild(list, "Cell" + std::to_string(i), {0.5f, 0.5f}, {}, {10, 10});
  UiSystem::Current().Layout();
  // Five cells in three columns make two rows.
  EXPECT_NEAR(list.GetComponent<RectTransform>()->Height(), 10 + 260 + 30 + 260 + 10, 0.01f);
  const float top = 1920;
  auto cell = [&](size_t i) { return RectOf(list.GetTransform().GetChild(i).GetGameObject()); };
  EXPECT_RECT_NEAR(cell(0), 10, top - 10 - 260, 200, 260);
  EXPECT_RECT_NEAR(cell(2), 10 + 2 * 220, top - 10 - 260, 200, 260);
  // The fourth cell wraps to the second row, one cell height plus one gap lower: 260 + 30 = 290.
  EXPECT_RECT_NEAR(cell(3), 10, top - 10 - 260 - 290, 200, 260);

  for (int i = 0; i < 3; ++i) MakeChild(list, "More" + std::to_string(i), {0.5f, 0.5f}, {}, {10, 10});
  UiSystem::Current().Layout();
  // Eight cells need a third row, and the fitter follows at the next layout.
  EXPECT_NEAR(list.GetComponent<RectTransform>()->Height(), 10 + 3 * 260 + 2 * 30 + 10, 0.01f);

  grid.constraint = GridLayoutGroup::Constraint::Flexible;  // as many columns as 700 px hold: 3
  UiSystem::Current().Layout();
  // Inside the padding 680 px are left: three columns take 640 and a fourth would need 860. The
  // sixth cell therefore closes the second row.
  EXPECT_RECT_NEAR(cell(5), 10 + 2 * 220, top - 10 - 260 - 290, 200, 260);
}

}  // namespace
}  // namespace engine
