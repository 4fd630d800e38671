/*
 * Checks how an item falls, flies to a target and goes back to the pool, frame by frame. Expected
 * positions follow from the fixture's force, speed and fall limit and from the frame time. A fall
 * or a flight takes its first step in the call that starts it, so tests look at positions before
 * the first Step. Falls and flights that end early, through a pickup, a lost target or a return to
 * the pool, are covered as well.
 */
#include "game/production/resource.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "engine/core/time.hpp"
#include "engine/routine/routine.hpp"
#include "tests/game/production/production_fixture.hpp"

namespace game::testing {
namespace {

class ResourceTest : public ProductionFixture {
 protected:
  // The target is an object of its own, so a test can move or destroy it while the item is on its
  // way.
  engine::Transform& Target(engine::Vector3 at) {
    auto& t = engine::GameObject::Create("Target").GetTransform();
    t.SetPosition(at);
    return t;
  }
};

TEST_F(ResourceTest, AFallStepsOncePerFrameInScaledTimeAndSwitchesTheColliderOnTheFrameAfterLanding) {
  Step();  // a frame time to start with
  auto& tree = engine::GameObject::Create("Tree").GetTransform();
  tree.SetPosition({0, 1, 0});  // above the item's height too: the vertical part is not used
  Resource& item = Item(apple, {1, 2, 0});
  item.Drop(tree);
  EXPECT_FALSE(item.GetCollider().Enabled());
  EXPECT_TRUE(item.IsFalling());

  // The first step ran at once: t = dt, y += (force - t g) dt, horizontal speed |(1, 0)| per second.
  engine::Vector3 p = item.GetTransform().Position();
  const float frame = dt;
  EXPECT_NEAR(std::hypot(p.x - 1, p.z), frame, 1e-5f);
  // The horizontal offset from tree to item is (1, 0). Turned by up to 60 degrees, its x part is
  // still at least half of the step, or 0.01 for a frame of 0.02 s.
  EXPECT_GE(p.x - 1, frame * std::cos(60 * std::numbers::pi_v<float> / 180) - 1e-5f) << "within 60 degrees of item - tree";
  // Solves the first step for g. With dt 0.02 and g 15 the item rises (5 - 0.3) x 0.02 = 0.094;
  // dividing by dt gives 4.7, and (5 - 4.7) / 0.02 gives 15 again.
  const float g = (5 - (p.y - 2) / frame) / frame;
  EXPECT_GE(g, 12 - 1e-2f);
  EXPECT_LE(g, 20 + 1e-2f);

  engine::Time::SetTimeScale(0);
  Step(5);
  ExpectNear(item.GetTransform().Position(), p);  // no motion at time scale 0
  engine::Time::SetTimeScale(1);

  int frames = 0;
  // The frame limit keeps a fall that never lands from hanging the test. Even at the weakest g of
  // 12 the fall takes only about 56 frames.
  while (item.GetTransform().Position().y > 0.1f && frames < 500) {
    engine::Vector3 before = item.GetTransform().Position();
    Step();
    ++frames;
    EXPECT_NEAR(std::hypot(item.GetTransform().Position().x - before.x, item.GetTransform().Position().z - before.z), frame, 1e-5f);
  }
  ASSERT_LT(frames, 500);
  EXPECT_FALSE(item.GetCollider().Enabled()) << "the landing step is followed by one more frame";
  engine::Vector3 landed = item.GetTransform().Position();
  Step();
  EXPECT_TRUE(item.GetCollider().Enabled());
  EXPECT_FALSE(item.IsFalling());
  ExpectNear(item.GetTransform().Position(), landed);
}

TEST_F(ResourceTest, AnItemAtOrBelowTheLimitEndsItsFallAtOnce) {
  auto& tree = engine::GameObject::Create("Tree").GetTransform();
  // A height equal to the limit already counts as landed. No Step is needed, because the fall ends
  // within Drop itself.
  for (float y : {0.1f, 0.0f}) {
    Resource& item = Item(apple, {1, y, 0});
    item.Drop(tree);
    EXPECT_TRUE(item.GetCollider().Enabled());
    EXPECT_FALSE(item.IsFalling());
    ExpectNear(item.GetTransform().Position(), {1, y, 0});
    PoolManager::SetPool(item.GetGameObject());
  }
}

TEST_F(ResourceTest, PickingUpAFallingItemEndsItsFallSoItsColliderStaysOff) {
  auto& tree = engine::GameObject::Create("Tree").GetTransform();
  Resource& item = Item(apple, {1, 3, 0});
  item.Drop(tree);
  stack->AddStack(item);
  // Three seconds is longer than the fall from height 3 could last. A fall still running would
  // have landed by then, switched the collider on and moved the item off its slot.
  StepSeconds(3);
  EXPECT_FALSE(item.GetCollider().Enabled());
  ExpectNear(item.GetTransform().Position(), Slot(0).Position());
}

TEST_F(ResourceTest, AFlightFollowsAMovingTargetAndReturnsToThePoolOnlyOnArrival) {
  Step();
  auto& pad = engine::GameObject::Create("Pad").AddComponent<NoTickProbe>();
  Resource& item = Item(apple, {0, 0, 0});
  engine::Transform& target = Target({1, 0, 0});
  engine::StartRoutine(pad, item.Move(target));  // a pad hosts the flight
  ExpectNear(item.GetTransform().Position(), {0.04f, 0, 0});  // first step at once: dt x speed

  engine::Time::SetTimeScale(0);
  Step(3);
  ExpectNear(item.GetTransform().Position(), {0.04f, 0, 0});
  engine::Time::SetTimeScale(1);

  // Five more frames of 0.04 units add 0.2 to the first 0.04.
  Step(5);
  ExpectNear(item.GetTransform().Position(), {0.24f, 0, 0});
  // The new place has the same x as the item, so the whole next step must go along z.
  target.SetPosition({0.24f, 0, 1});
  Step();
  ExpectNear(item.GetTransform().Position(), {0.24f, 0, 0.04f});  // toward the target where it is now
  // The exact comparison works because the arriving step ends on the target and does not overshoot
  // it.
  while (item.GetTransform().Position() != target.Position()) {
    ASSERT_TRUE(item.GetGameObject().ActiveSelf()) << "pooled before arriving";
    Step();
  }
  EXPECT_TRUE(item.GetGameObject().ActiveSelf()) << "the arriving step is followed by one more frame";
  Step();
  EXPECT_FALSE(item.GetGameObject().ActiveSelf());
  EXPECT_EQ(PoolManager::PooledCount("Apple"), 1u);
}

TEST_F(ResourceTest, APooledItemIsReusedWithItsColliderOffAndFullScale) {
  Resource& item = Lying(apple, {});
  item.GetTransform().SetLocalScale({0, 0, 0});  // as it starts to grow on its object
  // Item and target are both at the origin, so the flight has arrived at once and the item is
  // pooled one frame later.
  item.MoveTo(Target({0, 0, 0}));
  Step();
  ASSERT_FALSE(item.GetGameObject().ActiveSelf());

  Resource& again = Item(apple, {4, 0, 0});
  // The same object comes back, so the checks below show that its scale of 0 was not carried over
  // into its next use.
  EXPECT_EQ(&again, &item);
  EXPECT_FALSE(again.GetCollider().Enabled());
  ExpectNear(again.GetTransform().LocalScale(), {1, 1, 1});
  ExpectNear(again.GetTransform().Position(), {4, 0, 0});
  EXPECT_EQ(PoolManager::PooledCount("Apple"), 0u);
}

TEST_F(ResourceTest, AFlightWhoseTargetIsGoneReturnsTheItemToThePool) {
  Resource& item = Item(apple, {0, 0, 0});
  engine::Transform& target = Target({5, 0, 0});
  item.MoveTo(target);
  Step(3);
  // Destroyed at once and not at the end of the frame, so the next step of the flight already
  // finds its target gone.
  engine::DestroyImmediate(target.GetGameObject());
  Step();
  EXPECT_FALSE(item.GetGameObject().ActiveSelf());
  EXPECT_EQ(PoolManager::PooledCount("Apple"), 1u);
  EXPECT_EQ(LoggedProblems(), "");
}

TEST_F(ResourceTest, AFlightLeavesItsItemAloneOnceItWasPooledAndHandedOutAgain) {
  auto& pad = engine::GameObject::Create("Pad").AddComponent<NoTickProbe>();
  Resource& item = Item(apple, {0, 0, 0});
  // The pad hosts the flight, so the routine is not stopped by the item going inactive in the
  // pool.
  engine::StartRoutine(pad, item.Move(Target({5, 0, 0})));
  PoolManager::SetPool(item.GetGameObject());
  Resource& again = Item(apple, {0, 0, 3});
  ASSERT_EQ(&again, &item);
  // An old flight still in control would have pulled the item away from (0, 0, 3) toward (5, 0, 0)
  // during these frames.
  Step(5);
  ExpectNear(again.GetTransform().Position(), {0, 0, 3});
  EXPECT_TRUE(again.GetGameObject().ActiveSelf());
}

TEST_F(ResourceTest, EditorLimitsAreChecked) {
  Resource& item = Item(apple);
  EXPECT_THROW(item.SetLimitFall(0.3f), std::invalid_argument);
  EXPECT_THROW(item.SetLimitFall(-0.01f), std::invalid_argument);
  EXPECT_THROW(item.SetSpeedAnim(-1), std::invalid_argument);
  // NaN is not less than 0, so a check for negative values alone would accept it.
  EXPECT_THROW(stack->SetSpeedAddStack(std::nanf("")), std::invalid_argument);
  item.SetLimitFall(0.2f);
  EXPECT_EQ(item.LimitFall(), 0.2f);
  auto& bare = engine::GameObject::Create("Bare").AddComponent<Resource>();
  // A Resource added by hand, without the collider and the settings the template gives it, refuses
  // to be taken.
  EXPECT_THROW(bare.Take(), std::logic_error);
}

}  // namespace
}  // namespace game::testing
