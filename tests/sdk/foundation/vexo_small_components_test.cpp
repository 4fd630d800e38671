// Clearing children, the components that remove or hide their object, and the touch-over-UI test.
#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/ui/event_system.hpp"
#include "sdk/foundation/qo_draw_gizmo.hpp"
#include "sdk/foundation/vexo_destroy_on_start.hpp"
#include "sdk/foundation/vexo_disable_on_start.hpp"
#include "sdk/foundation/vexo_helper.hpp"
#include "sdk/foundation/vexo_transform_ex.hpp"
#include "tests/support/engine_fixture.hpp"
#include "tests/support/ui_support.hpp"

namespace vexo {
namespace {

using engine::GameObject;
using engine::Ref;

class SmallComponentsTest : public engine::testing::EngineFixture {};

TEST_F(SmallComponentsTest, ClearDestroysEveryChildAtTheEndOfTheFrame) {
  auto& parent = GameObject::Create("Parent");
  std::vector<Ref<GameObject>> children;
  for (const char* name : {"a", "b", "c"}) {
    auto& child = GameObject::Create(name);
    child.GetTransform().SetParent(&parent.GetTransform());
    children.emplace_back(child);
  }
  auto& grandchild = GameObject::Create("a1");
  grandchild.GetTransform().SetParent(&children[0]->GetTransform());
  Ref<GameObject> grand(grandchild);

  EXPECT_EQ(&VexoTransformEx::Clear(parent.GetTransform()), &parent.GetTransform());
  EXPECT_EQ(parent.GetTransform().ChildCount(), 3u);  // not yet
  Step();
  EXPECT_EQ(parent.GetTransform().ChildCount(), 0u);
  for (auto& c : children) EXPECT_FALSE(c.IsAlive());
  EXPECT_FALSE(grand.IsAlive());
  EXPECT_TRUE(parent.IsAlive());
}

TEST_F(SmallComponentsTest, DestroyOnStartGoesWhenActivatedAndDisableOnStartHidesBeforeItsFirstFrame) {
  auto& doomed = GameObject::Create("Doomed");
  doomed.AddComponent<VexoDestroyOnStart>();
  Ref<GameObject> doomedRef(doomed);
  auto& later = GameObject::Create("Later");
  later.SetActive(false);
  later.AddComponent<VexoDestroyOnStart>();
  Ref<GameObject> laterRef(later);
  auto& hidden = GameObject::Create("Hidden");
  hidden.AddComponent<VexoDisableOnStart>();

  EXPECT_TRUE(hidden.ActiveSelf());
  Step();
  EXPECT_FALSE(doomedRef.IsAlive());
  EXPECT_TRUE(laterRef.IsAlive());  // inactive: not activated yet
  EXPECT_FALSE(hidden.ActiveSelf());
  laterRef->SetActive(true);
  Step();
  EXPECT_FALSE(laterRef.IsAlive());
}

TEST(QODrawGizmo, MarksInYellowWithATinySphere) {
  EXPECT_FLOAT_EQ(QODrawGizmo::kRadius, 0.05f);
  EXPECT_EQ(QODrawGizmo::kColor, (engine::Color{1, 235.0f / 255.0f, 4.0f / 255.0f, 1}));
}

class FixedInput final : public PlayerInput {
 public:
  explicit FixedInput(engine::Vector2 p) : _p(p) {}
  engine::Vector2 ReadVector2(std::string_view action) const override {
    if (action != "TouchPosition") throw std::invalid_argument("no action");
    return _p;
  }

 private:
  engine::Vector2 _p;
};

class IsOverUiTest : public engine::testing::EngineFixture {
 protected:
  engine::Image& Button(engine::ScreenRect rect) {
    if (_canvas == nullptr) _canvas = &engine::testing::MakeUiCanvas();
    auto& image = *engine::testing::MakeUiBox(*_canvas, "Button", rect).GetComponent<engine::Image>();
    engine::testing::LayoutUiNow();
    return image;
  }
  engine::GameObject* _canvas = nullptr;
};

TEST_F(IsOverUiTest, TrueOnlyOverAnActiveRaycastTarget) {
  auto& button = Button({100, 100, 50, 20});
  EXPECT_TRUE(VexoHelper::IsOverUi(FixedInput({100, 100})));  // lower-left corner is inside
  EXPECT_TRUE(VexoHelper::IsOverUi(FixedInput({149.5f, 119.5f})));
  EXPECT_FALSE(VexoHelper::IsOverUi(FixedInput({150, 110})));  // right edge is outside
  EXPECT_FALSE(VexoHelper::IsOverUi(FixedInput({99, 110})));

  button.raycastTarget = false;
  EXPECT_FALSE(VexoHelper::IsOverUi(FixedInput({120, 110})));
  button.raycastTarget = true;
  button.SetEnabled(false);
  EXPECT_FALSE(VexoHelper::IsOverUi(FixedInput({120, 110})));
  button.SetEnabled(true);
  button.GetGameObject().SetActive(false);
  EXPECT_FALSE(VexoHelper::IsOverUi(FixedInput({120, 110})));
}

TEST_F(IsOverUiTest, RaycastListsTheTopmostFirst) {
  auto& below = Button({0, 0, 100, 100});
  auto& above = Button({50, 50, 100, 100});
  std::vector<engine::RaycastResult> hits;
  engine::EventSystem::RaycastAll({{60, 60}}, hits);
  ASSERT_EQ(hits.size(), 2u);
  EXPECT_EQ(hits[0].graphic.TryGet(), &above);
  EXPECT_EQ(hits[1].graphic.TryGet(), &below);
  engine::EventSystem::RaycastAll({{10, 10}}, hits);
  ASSERT_EQ(hits.size(), 1u);
  EXPECT_EQ(hits[0].gameObject.TryGet(), &below.GetGameObject());
}

TEST_F(IsOverUiTest, PointerInputReadsTheTouchPosition) {
  Button({0, 0, 40, 40});
  PointerPlayerInput pointer;
  engine::Input::InjectPointerDown({20, 30});
  Step();
  EXPECT_EQ(pointer.ReadVector2("TouchPosition"), (engine::Vector2{20, 30}));
  EXPECT_TRUE(VexoHelper::IsOverUi(pointer));
  engine::Input::InjectPointerMove({60, 30});
  Step();
  EXPECT_FALSE(VexoHelper::IsOverUi(pointer));
  EXPECT_THROW(pointer.ReadVector2("Move"), std::invalid_argument);
}

}  // namespace
}  // namespace vexo
