// Rigid bodies in the physics step: gravity and velocity, kinematic moves, constraints, forces.
#include <gmock/gmock.h>

#include "tests/engine/physics/physics_test_support.hpp"

namespace engine::testing {
namespace {

// Each test builds its own objects; MakeBody sets the position before the Rigidbody is added, so
// the body starts at p.
class PhysicsBodies : public EngineFixture {
 protected:
  Rigidbody& MakeBody(Vector3 p) {
    auto& go = GameObject::Create("body");
    go.GetTransform().SetPosition(p);
    return go.AddComponent<Rigidbody>();
  }
};

TEST_F(PhysicsBodies, GravityAcceleratesADynamicBodyEachStep) {
  auto& b = MakeBody({0, 10, 0});
  Step(50);  // one second of 0.02 s steps, semi-implicit Euler
  EXPECT_NEAR(b.velocity.y, -9.81f, 1e-3);
  // Each step updates velocity before position, so step n moves the body by 9.81 * 0.02 * 0.02 *
  // n. The sum of 1 to 50 is 1275, a fall of about 5.003. Moving first would sum 0 to 49 and fall
  // about 4.807, well outside the tolerance.
  EXPECT_NEAR(b.Position().y, 10 - 9.81f * 0.02f * 0.02f * (50 * 51 / 2), 1e-3);
}

TEST_F(PhysicsBodies, KinematicAndGravitylessBodiesStayUnlessMoved) {
  auto& k = MakeBody({0, 0, 0});
  k.isKinematic = true;
  // Ten steps at this speed would cover one unit if a kinematic body followed its velocity.
  k.velocity = {5, 0, 0};
  auto& g = MakeBody({0, 0, 0});
  g.useGravity = false;
  Step(10);
  EXPECT_EQ(k.Position(), Vector3::Zero());
  EXPECT_EQ(g.Position(), Vector3::Zero());
  k.MovePosition({1, 2, 3});
  k.MoveRotation(Quaternion::Euler(0, 90, 0));
  EXPECT_EQ(k.Position(), Vector3::Zero());  // applied by the next simulation
  Step();
  EXPECT_EQ(k.Position(), (Vector3{1, 2, 3}));
  EXPECT_TRUE(ApproximatelyEqual(k.GetTransform().Forward(), {1, 0, 0}));
}

TEST_F(PhysicsBodies, FrozenAxesForcesAndDrag) {
  auto& b = MakeBody({0, 0, 0});
  b.constraints = RigidbodyConstraints::FreezePositionY;
  b.velocity = {1, 0, 0};
  Step(50);
  EXPECT_NEAR(b.Position().x, 1, 1e-4);
  // Gravity is still on for this body, so only the frozen axis keeps y at exactly 0.
  EXPECT_EQ(b.Position().y, 0);

  auto& f = MakeBody({0, 0, 0});
  f.useGravity = false;
  f.mass = 2;
  f.AddForce({0, 0, 4}, ForceMode::Impulse);  // 2 units/s at once
  Step();
  EXPECT_NEAR(f.velocity.z, 2, 1e-5);
  f.drag = 1;
  Step();
  // Drag divides the velocity by 1 + drag * 0.02. Multiplying by 0.98 would give 1.96 instead of
  // about 1.9608, which the tolerance tells apart.
  EXPECT_NEAR(f.velocity.z, 2 / 1.02f, 1e-5);
  f.SetFreezeRotation(true);
  EXPECT_TRUE(f.FreezeRotation());
  EXPECT_TRUE(HasConstraint(f.constraints, RigidbodyConstraints::FreezeRotationY));
}

TEST_F(PhysicsBodies, NoStepsAtTimeScaleZero) {
  auto& b = MakeBody({0, 0, 0});
  b.MovePosition({1, 0, 0});
  Time::SetTimeScale(0);
  Step(5);
  EXPECT_EQ(b.Position(), Vector3::Zero());
  Time::SetTimeScale(1);
  // The move requested before the pause is still pending and takes effect in the first step that
  // simulates.
  Step();
  EXPECT_EQ(b.Position(), (Vector3{1, 0, 0}));
}

}  // namespace
}  // namespace engine::testing
