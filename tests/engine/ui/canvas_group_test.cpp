/*
 * Checks a new canvas group's defaults and that alpha is held within 0 to 1.
 */
#include "engine/ui/canvas_group.hpp"

#include <gtest/gtest.h>

#include "tests/support/engine_fixture.hpp"

namespace engine {
namespace {

class CanvasGroupTest : public testing::EngineFixture {};

TEST_F(CanvasGroupTest, StartsOpaqueAndInteractiveAndClampsItsAlpha) {
  auto& group = GameObject::Create("Group").AddComponent<CanvasGroup>();
  EXPECT_EQ(group.Alpha(), 1);
  EXPECT_TRUE(group.Interactable());
  EXPECT_TRUE(group.BlocksRaycasts());
  for (auto [given, kept] : {std::pair{0.25f, 0.25f}, {-1.0f, 0.0f}, {3.0f, 1.0f}}) {
    // The setter clamps rather than refuses, so -1 replaces the earlier 0.25 with 0.
    group.SetAlpha(given);
    EXPECT_EQ(group.Alpha(), kept) << given;
  }
}

}  // namespace
}  // namespace engine
