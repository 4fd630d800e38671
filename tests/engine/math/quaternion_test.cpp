/*
 * Checks LookRotation and RotateTowards mainly by turned vectors and angles.
 */
#include <gtest/gtest.h>

#include "engine/math/vector.hpp"

namespace engine {
namespace {

TEST(QuaternionTest, LookRotationPointsForwardAlongTheGivenDirection) {
  Vector3 cases[] = {{0, 0, 1}, {1, 0, 0}, {0, 0, -1}, {-1, 0, 0}, {1, 0, 1}, {0.3f, 0.5f, -0.8f}, {0, 1, 0}, {0, -1, 0}};
  for (Vector3 dir : cases) {
    Quaternion q = Quaternion::LookRotation(dir);
    EXPECT_TRUE(ApproximatelyEqual(q * Vector3::Forward(), dir.Normalized())) << dir.x << "," << dir.y << "," << dir.z;
    // Looking nearly straight up or down lays the up vector flat, where rounding could push its y
    // slightly below zero, so those directions are left out.
    if (std::fabs(dir.Normalized().y) < 0.99f) {
      EXPECT_GE((q * Vector3::Up()).y, 0.0f) << "up stays up";
    }
  }
  // A zero vector has no direction, so the result is no rotation.
  EXPECT_EQ(Quaternion::LookRotation({0, 0, 0}), Quaternion::Identity());
  EXPECT_TRUE(ApproximatelyEqual(Quaternion::LookRotation({1, 0, 0}) * Vector3::Forward(),
                                 Quaternion::Euler(0, 90, 0) * Vector3::Forward()));
}

TEST(QuaternionTest, RotateTowardsStepsByAtMostTheGivenAngleAndNeverPasses) {
  Quaternion from = Quaternion::Identity();
  Quaternion to = Quaternion::Euler(0, 90, 0);
  EXPECT_NEAR(Quaternion::Angle(from, to), 90.0f, 1e-3f);
  Quaternion step = Quaternion::RotateTowards(from, to, 30);
  EXPECT_NEAR(Quaternion::Angle(from, step), 30.0f, 1e-2f);
  // 500 is more than the 90 degrees left, so the step must land on the target.
  EXPECT_NEAR(Quaternion::Angle(Quaternion::RotateTowards(from, to, 500), to), 0.0f, 1e-2f);
  EXPECT_EQ(Quaternion::RotateTowards(to, to, 10), to);
}

}  // namespace
}  // namespace engine
