#include <gtest/gtest.h>

#include "engine/core/world.hpp"
#include "tests/support/engine_fixture.hpp"

namespace engine::testing {
namespace {

class Transforms : public EngineFixture {};

TEST_F(Transforms, SetParentKeepsWorldOrLocalPosition) {
  auto& parent = GameObject::Create("P");
  parent.GetTransform().SetPosition({10, 0, 0});
  parent.GetTransform().SetRotation(Quaternion::Euler(0, 90, 0));
  parent.GetTransform().SetLocalScale({2, 2, 2});

  auto& kept = GameObject::Create("Kept");
  kept.GetTransform().SetPosition({1, 2, 3});
  kept.GetTransform().SetParent(&parent.GetTransform(), true);
  EXPECT_TRUE(ApproximatelyEqual(kept.GetTransform().Position(), {1, 2, 3}));
  EXPECT_TRUE(ApproximatelyEqual(kept.GetTransform().LossyScale(), {1, 1, 1}));

  auto& local = GameObject::Create("Local");
  local.GetTransform().SetPosition({1, 0, 0});
  local.GetTransform().SetParent(&parent.GetTransform(), false);
  EXPECT_TRUE(ApproximatelyEqual(local.GetTransform().LocalPosition(), {1, 0, 0}));
  // Rotated 90 degrees about up, scaled by 2: local +x lands at world -z * 2.
  EXPECT_TRUE(ApproximatelyEqual(local.GetTransform().Position(), {10, 0, -2}));

  kept.GetTransform().SetParent(nullptr, true);
  EXPECT_TRUE(ApproximatelyEqual(kept.GetTransform().Position(), {1, 2, 3}));
}

TEST_F(Transforms, ChildrenKeepTheirOrder) {
  auto& p = GameObject::Create("P");
  for (const char* n : {"a", "b", "c"}) GameObject::Create(n).GetTransform().SetParent(&p.GetTransform());
  auto& t = p.GetTransform();
  EXPECT_EQ(t.GetChild(0).Name(), "a");
  EXPECT_EQ(t.GetChild(2).Name(), "c");
  t.GetChild(2).SetAsFirstSibling();
  EXPECT_EQ(t.GetChild(0).Name(), "c");
  EXPECT_EQ(t.GetChild(1).GetSiblingIndex(), 1u);
  EXPECT_THROW(t.GetChild(3), std::out_of_range);
  EXPECT_EQ(t.Find("b")->Name(), "b");
  EXPECT_EQ(t.Find("zzz"), nullptr);
}

TEST_F(Transforms, CannotParentUnderOwnDescendant) {
  auto& a = GameObject::Create("A");
  auto& b = GameObject::Create("B");
  b.GetTransform().SetParent(&a.GetTransform());
  EXPECT_THROW(a.GetTransform().SetParent(&b.GetTransform()), std::invalid_argument);
  EXPECT_THROW(a.GetTransform().SetParent(&a.GetTransform()), std::invalid_argument);
}

}  // namespace
}  // namespace engine::testing
