/*
 * Checks the animator's named bool parameters, which can be read before they are ever set and keep
 * a count of writes.
 */
#include "engine/ui/ui_animator.hpp"

#include <gtest/gtest.h>

#include "tests/support/engine_fixture.hpp"

namespace engine {
namespace {

class UiAnimatorTest : public testing::EngineFixture {};

TEST_F(UiAnimatorTest, BoolParametersReadFalseUntilSetAndCountTheirWrites) {
  auto& animator = GameObject::Create("Tab").AddComponent<UiAnimator>();
  EXPECT_FALSE(animator.GetBool("Enabled"));
  EXPECT_EQ(animator.WriteCount("Enabled"), 0);
  animator.SetBool("Enabled", true);
  animator.SetBool("Enabled", true);
  EXPECT_TRUE(animator.GetBool("Enabled"));
  // The second write changed nothing yet counts: writes are tallied, not changes of value.
  EXPECT_EQ(animator.WriteCount("Enabled"), 2);
  EXPECT_FALSE(animator.GetBool("enabled"));  // names are exact
  animator.SetBool("Enabled", false);
  EXPECT_FALSE(animator.GetBool("Enabled"));
}

}  // namespace
}  // namespace engine
