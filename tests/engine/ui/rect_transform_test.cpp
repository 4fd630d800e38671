/*
 * Checks how a RectTransform shares its position with the object's ordinary transform: writing the
 * anchored position changes local x and y and leaves z alone.
 */
#include "engine/ui/rect_transform.hpp"

#include <gtest/gtest.h>

#include "tests/support/engine_fixture.hpp"

namespace engine {
namespace {

class RectTransformTest : public testing::EngineFixture {};

TEST_F(RectTransformTest, AnchoredPositionIsTheLocalXAndYAndKeepsZ) {
  auto& parent = GameObject::Create("Canvas");
  parent.GetTransform().SetPosition({100, 50, 0});
  auto& child = GameObject::Create("Page");
  child.GetTransform().SetParent(&parent.GetTransform(), false);
  child.GetTransform().SetLocalPosition({0, 0, 3});
  auto& rect = child.AddComponent<RectTransform>();

  rect.SetAnchoredPosition({-1080, 20});
  EXPECT_EQ(rect.AnchoredPosition(), (Vector2{-1080, 20}));
  EXPECT_FLOAT_EQ(child.GetTransform().LocalPosition().z, 3);
  // The parent's 100 plus the anchored -1080 gives -980.
  EXPECT_FLOAT_EQ(child.GetTransform().Position().x, -980);

  rect.SetSizeDelta({1080, 1920});
  // With default anchors under a parent that was given no RectTransform, the size delta is the
  // whole size.
  EXPECT_FLOAT_EQ(rect.Width(), 1080);
  EXPECT_FLOAT_EQ(rect.Height(), 1920);
}

}  // namespace
}  // namespace engine
