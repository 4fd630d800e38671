#pragma once
// Small builders for UI tests: a root canvas with a scaler, and UI children placed by anchors.
#include "engine/render/screen.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/ui_elements.hpp"
#include "engine/ui/ui_system.hpp"
#include "tests/support/engine_fixture.hpp"
#include "tests/support/ui_support.hpp"

namespace engine::testing {

class UiFixture : public EngineFixture {
 protected:
  ~UiFixture() override { Screen::Reset(); }

  // A root canvas scaled from the 1080 x 1920 reference by width.
  GameObject& MakeCanvas(const std::string& name = "Canvas", int sortingOrder = 0) {
    return MakeUiCanvas(name, sortingOrder);
  }

  // A UI child with an Image, anchored at one point of its parent.
  GameObject& MakeChild(GameObject& parent, const std::string& name, Vector2 anchor, Vector2 position, Vector2 size,
                        Vector2 pivot = {0.5f, 0.5f}) {
    auto& go = GameObject::Create(name);
    go.GetTransform().SetParent(&parent.GetTransform(), false);
    auto& rect = go.AddComponent<RectTransform>();
    rect.SetAnchors(anchor, anchor);
    rect.SetPivot(pivot);
    rect.SetSizeDelta(size);
    rect.SetAnchoredPosition(position);
    go.AddComponent<Image>();
    return go;
  }

  static ScreenRect RectOf(GameObject& go) { return go.GetComponent<RectTransform>()->ScreenRectNow(); }
};

#define EXPECT_RECT_NEAR(actual, ex, ey, ew, eh)                                             \
  do {                                                                                     \
    const ::engine::ScreenRect r_ = (actual);                                              \
    EXPECT_NEAR(r_.x, (ex), 0.01f);                                                        \
    EXPECT_NEAR(r_.y, (ey), 0.01f);                                                        \
    EXPECT_NEAR(r_.width, (ew), 0.01f);                                                    \
    EXPECT_NEAR(r_.height, (eh), 0.01f);                                                   \
  } while (0)

}  // namespace engine::testing
