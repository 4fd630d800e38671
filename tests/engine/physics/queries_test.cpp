// Raycasts and overlap queries, and the shape tests behind them.
#include <gmock/gmock.h>

#include <cmath>
#include <vector>

#include "engine/physics/shapes_internal.hpp"
#include "tests/engine/physics/physics_test_support.hpp"

namespace engine::testing {
namespace {

using ::testing::ElementsAre;

class PhysicsQueries : public EngineFixture {};

// Keeps the order of the query's result, so that a test can check the order as well as the
// members.
std::vector<std::string> Names(const std::vector<Collider*>& cs) {
  std::vector<std::string> out;
  for (auto* c : cs) out.push_back(c->GetGameObject().Name());
  return out;
}

TEST_F(PhysicsQueries, RaycastReportsTheNearestHitWithPointNormalAndDistance) {
  // The farther box is made first, so creation order alone would give the wrong answer here.
  MakeBox("far", {0, 0, 10}, {2, 2, 2});
  auto& nearBox = MakeBox("near", {0, 0, 5}, {2, 2, 2});
  // The direction has length 3, yet the distance is expected in world units: the near face is at z
  // = 5 - 1 = 4.
  auto hit = Physics::Raycast({.origin = {0, 0, 0}, .direction = {0, 0, 3}});
  ASSERT_TRUE(hit.has_value());
  EXPECT_EQ(hit->collider, &nearBox);
  EXPECT_NEAR(hit->distance, 4, 1e-5);
  EXPECT_TRUE(ApproximatelyEqual(hit->point, {0, 0, 4}));
  EXPECT_TRUE(ApproximatelyEqual(hit->normal, {0, 0, -1}));
  EXPECT_EQ(&hit->GetTransform(), &nearBox.GetTransform());

  auto all = Physics::RaycastAll({.origin = {0, 0, 0}, .direction = {0, 0, 1}});
  ASSERT_EQ(all.size(), 2u);
  EXPECT_EQ(all[0].collider->GetGameObject().Name(), "near");
  EXPECT_EQ(all[1].collider->GetGameObject().Name(), "far");
}

TEST_F(PhysicsQueries, RaycastRespectsDistanceMaskTriggersAndStartInside) {
  constexpr int kGround = 8;
  MakeBox("ground", {0, -0.5f, 0}, {10, 1, 10}, kGround);
  auto& pad = MakeBox("pad", {0, 0.5f, 0}, {1, 1, 1});
  pad.isTrigger = true;
  auto ground = LayerMask::FromLayers({kGround});
  const Vector3 down{0, -1, 0};

  struct Case {
    const char* what;
    RaycastQuery q;
    const char* expected;  // nullptr: no hit
  };
  // The pad spans y 0 to 1 and the ground's top is at y = 0, so from y = 3 they are 2 and 3 away.
  // A limit of 1.9 misses the pad, while a limit of exactly 3 still counts as a hit on the ground.
  // The ground ends at x = 5, so a ray at 5.5 passes it. A ray starting inside the pad does not
  // report the pad and goes on to the ground.
  const Case cases[] = {
      {"nearest, trigger included", {.origin = {0, 3, 0}, .direction = down}, "pad"},
      {"triggers ignored", {.origin = {0, 3, 0}, .direction = down, .triggers = QueryTriggers::Ignore}, "ground"},
      {"mask", {.origin = {0, 3, 0}, .direction = down, .mask = ground}, "ground"},
      {"too short", {.origin = {0, 3, 0}, .direction = down, .maxDistance = 1.9f}, nullptr},
      {"exactly long enough", {.origin = {0, 3, 0}, .direction = down, .maxDistance = 3, .mask = ground}, "ground"},
      {"off the edge", {.origin = {5.5f, 1, 0}, .direction = down, .maxDistance = 5, .mask = ground}, nullptr},
      {"starts inside the pad", {.origin = {0, 0.5f, 0}, .direction = down}, "ground"},
      {"zero direction", {.origin = {0, 3, 0}, .direction = {0, 0, 0}}, nullptr},
      {"pointing away", {.origin = {0, 3, 0}, .direction = {0, 1, 0}}, nullptr},
  };
  for (const auto& c : cases) {
    auto hit = Physics::Raycast(c.q);
    if (c.expected == nullptr) {
      EXPECT_FALSE(hit.has_value()) << c.what;
    } else {
      ASSERT_TRUE(hit.has_value()) << c.what;
      EXPECT_EQ(hit->collider->GetGameObject().Name(), c.expected) << c.what;
    }
  }
  // Queries that leave their trigger setting alone follow this global switch: the ray that found
  // the pad in the first case now finds the ground.
  Physics::SetQueriesHitTriggers(false);
  EXPECT_EQ(Physics::Raycast({.origin = {0, 3, 0}, .direction = down})->collider->GetGameObject().Name(), "ground");
}

TEST_F(PhysicsQueries, InactiveDisabledAndIgnoreRaycastCollidersAreNotSeen) {
  auto& a = MakeSphere("a", {0, 0, 5}, 1);
  auto& b = MakeSphere("b", {0, 0, 10}, 1);
  auto& c = MakeSphere("c", {0, 0, 15}, 1, 2);  // "Ignore Raycast"
  RaycastQuery q{.origin = {0, 0, 0}, .direction = {0, 0, 1}};
  a.SetEnabled(false);
  b.GetGameObject().SetActive(false);
  EXPECT_FALSE(Physics::Raycast(q).has_value());
  // The default mask leaves out layer 2, so c shows up only once every layer is asked for. The
  // disabled a and the inactive b stay hidden even then.
  q.mask = LayerMask::Everything();
  EXPECT_EQ(Physics::Raycast(q)->collider, &c);
  // Enabled again, a is hit at distance 4, ahead of c at 14.
  a.SetEnabled(true);
  EXPECT_EQ(Physics::Raycast(q)->collider, &a);
}

TEST_F(PhysicsQueries, RaysHitRotatedScaledBoxesSpheresAndCapsulesOnTheirSurfaces) {
  auto& box = MakeBox("box", {0, 0, 0}, {2, 2, 2});
  // The turn brings a vertical edge to face the ray, at sqrt(2) from the centre instead of the
  // face at 1.
  box.GetTransform().SetRotation(Quaternion::Euler(0, 45, 0));
  auto hit = box.Raycast({-5, 0, 0}, {1, 0, 0}, 100);
  ASSERT_TRUE(hit.has_value());
  EXPECT_NEAR(hit->distance, 5 - std::sqrt(2.0f), 1e-4);

  auto& sphere = MakeSphere("sphere", {10, 0, 0}, 0.5f);
  sphere.GetTransform().SetLocalScale({1, 4, 1});  // radius by the largest axis: 2
  hit = sphere.Raycast({10, 10, 0}, {0, -1, 0}, 100);
  ASSERT_TRUE(hit.has_value());
  EXPECT_NEAR(hit->distance, 8, 1e-4);
  EXPECT_TRUE(ApproximatelyEqual(hit->normal, {0, 1, 0}));

  auto& capsule = MakeCollider<CapsuleCollider>("capsule", {20, 0, 0});
  capsule.radius = 0.5f;
  capsule.height = 4;  // segment from y -1.5 to 1.5
  hit = capsule.Raycast({20, 10, 0}, {0, -1, 0}, 100);  // onto the top cap
  ASSERT_TRUE(hit.has_value());
  EXPECT_NEAR(hit->distance, 8, 1e-4);
  // At y = 1 the ray meets the straight part, which ends at 1.5, so the normal has no y part. The
  // side is at x = 20 - 0.5 = 19.5, which is 4.5 from the start.
  hit = capsule.Raycast({15, 1, 0}, {1, 0, 0}, 100);  // onto the side
  ASSERT_TRUE(hit.has_value());
  EXPECT_NEAR(hit->distance, 4.5f, 1e-4);
  EXPECT_TRUE(ApproximatelyEqual(hit->normal, {-1, 0, 0}));
  EXPECT_FALSE(capsule.Raycast({15, 2.1f, 0}, {1, 0, 0}, 100).has_value());  // above the cap's reach
  // Lying along x, the capsule reaches height / 2 = 2 from its centre, so its tip is at x = 18, 3
  // from the start.
  capsule.direction = CapsuleCollider::Direction::X;
  EXPECT_NEAR(capsule.Raycast({15, 0, 0}, {1, 0, 0}, 100)->distance, 3, 1e-4);
}

TEST_F(PhysicsQueries, OverlapSphereListsTouchingCollidersInCreationOrder) {
  MakeSphere("s", {1.5f, 0, 0}, 0.5f);                // touches at x = 1
  MakeBox("b", {0, 0, -1.4f}, {1, 1, 1});              // face at z = -0.9
  MakeSphere("far", {3, 0, 0}, 0.5f);
  // Left at its default size, which has to reach 1 below the centre for this touch.
  auto& cap = MakeCollider<CapsuleCollider>("c", {0, 2, 0});  // touches at y = 1
  MakeBox("other layer", {0, 0, 0}, {1, 1, 1}, 9);
  (void)cap;
  // The box on layer 9 sits right at the centre of the query, so only the mask keeps it off the
  // list.
  EXPECT_THAT(Names(Physics::OverlapSphere({0, 0, 0}, 1, ~LayerMask::FromLayers({9}))),
              ElementsAre("s", "b", "c"));
  EXPECT_THAT(Names(Physics::OverlapSphere({0, 0, 0}, 1, LayerMask::FromLayers({9}))), ElementsAre("other layer"));

  std::vector<Ref<Collider>> buffer(2);
  Ref<Collider> sentinel = &cap;
  buffer.push_back(sentinel);
  // More colliders touch than the span can hold. The result is the number written, not the number
  // touching, and the first ones in creation order get the places.
  EXPECT_EQ(Physics::OverlapSphereNonAlloc({0, 0, 0}, 1, std::span(buffer).first(2)), 2);
  EXPECT_EQ(buffer[0]->GetGameObject().Name(), "s");
  EXPECT_EQ(buffer[1]->GetGameObject().Name(), "b");
  EXPECT_TRUE(buffer[2] == sentinel);
  EXPECT_TRUE(Physics::CheckSphere({3, 0, 0}, 0.1f));
  EXPECT_FALSE(Physics::CheckSphere({0, -5, 0}, 1));
}

TEST_F(PhysicsQueries, OverlapBoxUsesTheBoxOrientation) {
  // The unturned box's corner is 0.1 short in x and in z, a gap of 0.14 that the radius of 0.2
  // covers. Turned, the box has a face towards the sphere at 1.2, while the sphere starts at 1.84
  // - 0.2 = 1.64.
  MakeSphere("corner", {1.3f, 0, 1.3f}, 0.2f);
  // An axis-aligned box of half size 1.2 reaches the corner sphere; turned 45 degrees it does not.
  EXPECT_EQ(Physics::OverlapBox({0, 0, 0}, {1.2f, 1.2f, 1.2f}).size(), 1u);
  EXPECT_TRUE(Physics::OverlapBox({0, 0, 0}, {1.2f, 1.2f, 1.2f}, Quaternion::Euler(0, 45, 0)).empty());
}

TEST_F(PhysicsQueries, OverlapCapsuleSweepsItsSphereBetweenTheTwoPoints) {
  // The surfaces of low and high are 1 - 0.3 = 0.7 from the segment, so a radius of 0.8 reaches
  // them and 0.6 does not.
  auto& low = MakeSphere("low", {0, 0, 1}, 0.3f);
  auto& high = MakeSphere("high", {0, 2, 1}, 0.3f);
  MakeSphere("beside", {0, 1, 2.5f}, 0.3f);
  // From (0, 0, 0) to (0, 2, 0), radius 0.8: reaches both spheres at z = 1, not the one at z = 2.5.
  EXPECT_EQ(Physics::OverlapCapsule({0, 0, 0}, {0, 2, 0}, 0.8f), (std::vector<Collider*>{&low, &high}));
  EXPECT_TRUE(Physics::OverlapCapsule({0, 0, 0}, {0, 2, 0}, 0.6f).empty());
}

// The exact tests between the three shapes.
TEST(PhysicsShapes, OverlapTableAcrossSpheresOrientedBoxesAndCapsules) {
  using detail::WorldShape;
  // The shape takes its orientation as three world axes. A yaw turns right and forward and leaves
  // up as it is.
  auto box = [](Vector3 c, Vector3 half, float yawDeg = 0) {
    Quaternion q = Quaternion::Euler(0, yawDeg, 0);
    const Vector3 axes[3] = {q * Vector3::Right(), q * Vector3::Up(), q * Vector3::Forward()};
    return WorldShape::Box(c, axes, half);
  };
  struct Case {
    const char* what;
    WorldShape s, t;
    bool overlap;
  };
  // Touching counts as overlap: centres 2 apart with radii 1 + 1 do. The sphere near the corner is
  // sqrt(0.6² + 0.6²) = 0.85 from it, more than its radius of 0.8, although their bounds overlap.
  // The turned box has a face at 1 along the diagonal, where the small box starts at 1.84 - 0.28 =
  // 1.56. The long capsules have both ends beyond the box, so the middle decides: 1.3 - 0.31 is
  // below the top at 1, 1.4 - 0.3 is above it. Crossed capsules need an axis gap of at most 0.4.
  const Case cases[] = {
      {"spheres touching", WorldShape::Sphere({0, 0, 0}, 1), WorldShape::Sphere({2, 0, 0}, 1), true},
      {"spheres apart", WorldShape::Sphere({0, 0, 0}, 1), WorldShape::Sphere({2.01f, 0, 0}, 1), false},
      {"sphere near a box corner", WorldShape::Sphere({1.6f, 1.6f, 0}, 0.8f), box({0, 0, 0}, {1, 1, 1}), false},
      {"sphere on a box face", WorldShape::Sphere({1.7f, 0, 0}, 0.8f), box({0, 0, 0}, {1, 1, 1}), true},
      {"boxes whose bounds meet but not the boxes", box({0, 0, 0}, {1, 1, 1}, 45), box({1.3f, 0, 1.3f}, {0.2f, 0.2f, 0.2f}), false},
      {"boxes turned into each other", box({0, 0, 0}, {1, 1, 1}, 45), box({2.0f, 0, 0}, {0.7f, 1, 0.7f}), true},
      {"capsule across a box edge", WorldShape::Capsule({-3, 1.3f, 0}, {3, 1.3f, 0}, 0.31f), box({0, 0, 0}, {1, 1, 1}), true},
      {"capsule above a box", WorldShape::Capsule({-3, 1.4f, 0}, {3, 1.4f, 0}, 0.3f), box({0, 0, 0}, {1, 1, 1}), false},
      {"capsule end near a sphere", WorldShape::Capsule({0, 0, 0}, {0, 2, 0}, 0.5f), WorldShape::Sphere({0, 3, 0}, 0.5f), true},
      {"crossed capsules", WorldShape::Capsule({-1, 0, 0}, {1, 0, 0}, 0.2f), WorldShape::Capsule({0, 0.3f, -1}, {0, 0.3f, 1}, 0.2f), true},
      {"crossed capsules apart", WorldShape::Capsule({-1, 0, 0}, {1, 0, 0}, 0.2f), WorldShape::Capsule({0, 0.5f, -1}, {0, 0.5f, 1}, 0.2f), false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(detail::Overlap(c.s, c.t), c.overlap) << c.what;
    // The answer must not depend on which shape comes first, which matters most for pairs of
    // different kinds.
    EXPECT_EQ(detail::Overlap(c.t, c.s), c.overlap) << c.what << " (swapped)";
  }
}

TEST(PhysicsLayers, NamesMasksAndErrors) {
  auto capture = std::make_shared<CaptureSink>();
  // Sends the log to the capture until ResetSinks at the end. The checks in between are all
  // EXPECT, since a failing ASSERT would return early and leave the capture in place.
  Log::SetSinks({capture});
  LayerMask::SetLayerName(8, "Ground");
  EXPECT_EQ(LayerMask::NameToLayer("Ground"), 8);
  EXPECT_EQ(LayerMask::NameToLayer("Default"), 0);
  EXPECT_EQ(LayerMask::NameToLayer("Nope"), -1);
  EXPECT_EQ(LayerMask::LayerToName(8), "Ground");
  EXPECT_EQ(LayerMask::LayerToName(40), "");
  // An unknown name adds no bit and does not spoil the others: bits 8 and 5 give 256 + 32 = 288.
  EXPECT_EQ(LayerMask::GetMask({"Ground", "UI", "Nope"}).Value(), (1u << 8) | (1u << 5));
  // Counts over both lookups of the unknown name, which together log one warning.
  EXPECT_EQ(capture->Count(LogType::Warning, "'Nope'"), 1u);
  EXPECT_TRUE(LayerMask::FromLayers({3, 31}).Contains(31));
  // -1 is what a failed name lookup returns, and even the full mask does not contain it.
  EXPECT_FALSE(LayerMask::Everything().Contains(-1));
  EXPECT_FALSE(LayerMask::DefaultRaycastLayers().Contains(2));
  // Layers run from 0 to 31, one bit each. Building a mask from 32 throws, while asking for the
  // name of layer 40 just gives an empty one.
  EXPECT_THROW(LayerMask::FromLayers({32}), std::out_of_range);
  // The name already belongs to layer 8, and a second layer may not take it, so a name leads to
  // one layer.
  EXPECT_THROW(LayerMask::SetLayerName(9, "Ground"), std::invalid_argument);
  Log::ResetSinks();
}

}  // namespace
}  // namespace engine::testing
