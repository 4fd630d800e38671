// Collision response: dynamic bodies stopped by solid colliders, sliding along them, and what does
// not stop them (triggers, their own colliders, ignored layers, being kinematic).
#include <gmock/gmock.h>

#include <cmath>
#include <string>

#include "tests/engine/physics/physics_test_support.hpp"

namespace engine::testing {
namespace {

// A shape of a test object: what it is and how far it reaches along +x from its centre.
struct ShapeCase {
  const char* name;
  enum Kind { Sphere, Box, TurnedBox, CapsuleY, CapsuleX, CapsuleZ } kind;
  float size;  // sphere and capsule radius, box half edge

  float ReachX() const {
    switch (kind) {
      case Sphere: case CapsuleY: case CapsuleZ: return size;
      case Box: return size;
      case TurnedBox: return size * std::sqrt(2.0f);  // turned 45 degrees about y: an edge faces x
      case CapsuleX: return 2 * size;                  // height 4 × radius along x
    }
    return 0;
  }

  Collider& Make(const std::string& object, Vector3 p) const {
    switch (kind) {
      case Sphere: return MakeSphere(object, p, size);
      case Box: return MakeBox(object, p, Vector3::One() * (2 * size));
      case TurnedBox: {
        auto& b = MakeBox(object, p, Vector3::One() * (2 * size));
        b.GetTransform().SetRotation(Quaternion::Euler(0, 45, 0));
        return b;
      }
      case CapsuleY: case CapsuleX: case CapsuleZ: {
        auto& c = MakeCollider<CapsuleCollider>(object, p);
        c.radius = size;
        c.height = 4 * size;
        c.direction = kind == CapsuleY ? CapsuleCollider::Direction::Y
                      : kind == CapsuleX ? CapsuleCollider::Direction::X
                                         : CapsuleCollider::Direction::Z;
        return c;
      }
    }
    throw std::logic_error("unknown shape");
  }
};

class PhysicsCollisions : public EngineFixture {
 protected:
  // A dynamic body without gravity, its collider on its own object.
  Rigidbody& Body(Collider& c, Vector3 velocity) {
    auto& b = c.GetGameObject().AddComponent<Rigidbody>();
    b.useGravity = false;
    b.velocity = velocity;
    return b;
  }
};

// Every shape of body thrown at every shape of obstacle stops where the two just touch, straight in
// front of it, and stays there with no speed left into it.
TEST_F(PhysicsCollisions, ABodyOfEachShapeStopsAtAnObstacleOfEachShape) {
  const ShapeCase bodies[] = {{"sphere", ShapeCase::Sphere, 0.5f},
                              {"box", ShapeCase::Box, 0.5f},
                              {"upright capsule", ShapeCase::CapsuleY, 0.4f},
                              {"capsule along x", ShapeCase::CapsuleX, 0.3f}};
  const ShapeCase obstacles[] = {{"sphere", ShapeCase::Sphere, 1},
                                 {"box", ShapeCase::Box, 1},
                                 {"turned box", ShapeCase::TurnedBox, 1},
                                 {"upright capsule", ShapeCase::CapsuleY, 0.5f},
                                 {"lying capsule", ShapeCase::CapsuleZ, 0.5f}};
  int row = 0;
  for (const auto& body : bodies)
    for (const auto& obstacle : obstacles) {
      // Each pair far from the others.
      const Vector3 at{0, 0, 100.0f * static_cast<float>(row++)};
      obstacle.Make("obstacle", at);
      auto& b = Body(body.Make("body", at + Vector3{-5, 0, 0}), {6, 0, 0});
      Step(100);  // 12 m at the speed it started with
      const float touching = -(obstacle.ReachX() + body.ReachX());
      const std::string pair = std::string(body.name) + " into " + obstacle.name;
      EXPECT_NEAR(b.Position().x - at.x, touching, 2e-3) << pair;
      EXPECT_NEAR(b.Position().y, 0, 1e-3) << pair;
      EXPECT_NEAR(b.Position().z, at.z, 1e-3) << pair;
      EXPECT_NEAR(b.velocity.x, 0, 1e-3) << pair;
    }
}

// A body running at a wall at an angle keeps running along it, at the speed along the wall.
TEST_F(PhysicsCollisions, ABodySlidesAlongAWall) {
  MakeBox("wall", {0, 1, 0}, {1, 2, 40});
  auto& capsule = MakeCollider<CapsuleCollider>("walker", {-2, 0.9f, 0});
  capsule.radius = 0.4f;
  capsule.height = 1.8f;
  auto& b = Body(capsule, {3, 0, 3});
  StepSeconds(1);
  EXPECT_NEAR(b.Position().x, -0.9f, 1e-3);  // against the wall's face at x = -0.5
  EXPECT_NEAR(b.Position().z, 3, 1e-2) << "it goes on along the wall at its own speed";
  EXPECT_NEAR(b.velocity.x, 0, 1e-4);
  EXPECT_NEAR(b.velocity.z, 3, 1e-4);
}

// The body is moved by MovePosition (as a walking character is), not by its velocity: the move is
// stopped at the obstacle and its velocity is left as it was.
TEST_F(PhysicsCollisions, AMovePositionIntoAnObstacleStopsAtItsSurface) {
  MakeSphere("bush", {0, 0, 0}, 0.8f);
  auto& player = MakeSphere("player", {-3, 0, 0}, 0.4f);
  auto& b = Body(player, {});
  for (int i = 0; i < 40; ++i) {
    b.MovePosition(b.Position() + Vector3{0.12f, 0, 0});
    Step();
  }
  EXPECT_NEAR(b.Position().x, -1.2f, 1e-3);
  EXPECT_EQ(b.velocity, Vector3::Zero());
}

// What does not stop a body: triggers (which still report their contact), a collider of the body
// itself, layers that ignore each other; and a kinematic body goes through everything.
TEST_F(PhysicsCollisions, TriggersOwnCollidersIgnoredLayersAndKinematicBodiesPassThrough) {
  Journal j;
  auto& pad = MakeBox("pad", {0, 0, 0}, {1, 1, 1});
  pad.isTrigger = true;
  pad.GetGameObject().AddComponent<TriggerProbe>(j, "pad");
  auto& throughPad = Body(MakeSphere("a", {-3, 0, 0}, 0.4f), {10, 0, 0});

  // A body with a second, solid collider on a child: they never push each other.
  auto& own = Body(MakeSphere("b", {-3, 0, 20}, 0.4f), {10, 0, 0});
  auto& child = MakeSphere("b-child", {-3, 0, 20.3f}, 0.4f);
  child.GetTransform().SetParent(&own.GetTransform());

  Physics::IgnoreLayerCollision(3, 4);
  MakeBox("ghost wall", {0, 0, 40}, {1, 1, 1}, 3);
  auto& ghost = Body(MakeSphere("c", {-3, 0, 40}, 0.4f, 4), {10, 0, 0});

  MakeBox("wall", {0, 0, 60}, {1, 1, 1});
  auto& kinematic = Body(MakeSphere("d", {-3, 0, 60}, 0.4f), {});
  kinematic.isKinematic = true;

  for (int i = 0; i < 30; ++i) {
    kinematic.MovePosition(kinematic.Position() + Vector3{0.2f, 0, 0});
    Step();
  }
  EXPECT_NEAR(throughPad.Position().x, 3, 1e-3);
  ASSERT_EQ(j.lines.size(), 10u);  // 9 steps inside, at 0.2 a step over 1.8
  EXPECT_EQ(j.lines.front(), "pad enter a");
  EXPECT_EQ(j.lines.back(), "pad exit a");
  EXPECT_NEAR(own.Position().x, 3, 1e-3);
  EXPECT_NEAR(child.GetTransform().Position().z, 20.3f, 1e-4);
  EXPECT_NEAR(ghost.Position().x, 3, 1e-3);
  EXPECT_NEAR(kinematic.Position().x, 3, 1e-3);
}

// A body caught between two objects (one grew or walked into it) is squeezed out along the gap
// between them in one step, not pushed back and forth from one into the other.
TEST_F(PhysicsCollisions, ABodyCaughtBetweenTwoObjectsIsSqueezedOutAlongTheGap) {
  auto& left = MakeSphere("left", {-1.2f, 0, 0}, 1);
  auto& right = MakeSphere("right", {1.2f, 0, 0.5f}, 1);
  auto& b = Body(MakeSphere("caught", {0, 0, 0}, 0.5f), {});
  b.constraints = RigidbodyConstraints::FreezePositionY;
  Step();
  for (const SphereCollider* s : {&left, &right})
    EXPECT_GE((b.Position() - s->GetTransform().Position()).Magnitude(), 1.5f - 1e-3f) << s->Name();
  EXPECT_LT(b.Position().z, 0) << "out through the open side";
}

// Gravity drops a body onto the ground, where it rests; even a fast one does not pass through a
// thin floor in one step.
TEST_F(PhysicsCollisions, AFallingBodyRestsOnTheGroundWhateverItsSpeed) {
  MakeBox("ground", {0, -0.5f, 0}, {10, 1, 10});
  auto& slow = MakeSphere("slow", {0, 3, 0}, 0.5f).GetGameObject().AddComponent<Rigidbody>();
  MakeBox("floor", {20, -0.05f, 0}, {10, 0.1f, 10});
  auto& fast = Body(MakeSphere("fast", {20, 30, 0}, 0.5f), {0, -200, 0});
  StepSeconds(2);
  EXPECT_NEAR(slow.Position().y, 0.5f, 1e-3);
  EXPECT_NEAR(slow.velocity.y, 0, 0.2f);  // only this step's gravity
  EXPECT_NEAR(fast.Position().y, 0.5f, 1e-3);
}

// An obstacle moved into a resting body pushes it out; a frozen axis is never pushed along, so a
// body held at its height is not lifted by the ground it stands in, yet is pushed sideways.
TEST_F(PhysicsCollisions, MovingObstaclesPushBodiesOutButNotAlongFrozenAxes) {
  auto& resting = MakeSphere("resting", {0, 0, 0}, 0.5f);
  auto& b = Body(resting, {});
  auto& cow = MakeSphere("cow", {-3, 0, 0}, 0.8f);
  for (int i = 0; i < 30; ++i) {
    cow.GetTransform().SetPosition(cow.GetTransform().Position() + Vector3{0.1f, 0, 0});
    Step();
  }
  EXPECT_NEAR(b.Position().x - cow.GetTransform().Position().x, 1.3f, 1e-3);

  MakeBox("ground", {20, -0.5f, 0}, {10, 1, 10});
  auto& walker = MakeSphere("walker", {20, 0.3f, 0}, 0.5f);  // 0.2 into the ground
  auto& w = Body(walker, {});
  w.constraints = RigidbodyConstraints::FreezePositionY | RigidbodyConstraints::FreezeRotation;
  Step(5);
  EXPECT_EQ(w.Position(), (Vector3{20, 0.3f, 0}));
  MakeBox("post", {20.9f, 0.5f, 0}, {1, 1, 1});  // 0.1 into the walker's side
  Step();
  EXPECT_NEAR(w.Position().x, 19.9f, 1e-3);
  EXPECT_EQ(w.Position().y, 0.3f);
}

}  // namespace
}  // namespace engine::testing
