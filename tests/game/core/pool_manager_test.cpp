/*
 * Checks how objects are lent out and taken back by template name. GetPool reuses a returned
 * object or clones the template, SetPool runs the despawn hook, deactivates the object and stores
 * it, and ClearPool forgets the lists without destroying anything. The fixture's prefab carries a
 * probe that writes each hook into a shared journal, so the tests can compare the order of hooks
 * as well as the resulting object. Rotations learnt from a template outlast a single get, which is
 * why the rotation tests that need a fresh start clear the pool first.
 */
#include "game/core/pool_manager.hpp"

#include <gtest/gtest.h>

#include <cmath>

#include "game/core/i_pool.hpp"
#include "tests/support/engine_fixture.hpp"

namespace game::testing {
namespace {

using engine::Quaternion;
using engine::Vector3;
using engine::testing::Journal;
using ::testing::ElementsAre;

bool SameRotation(Quaternion a, Quaternion b) {
  const float dot = a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
  return std::abs(dot) > 1 - 1e-5f;
}

// Writes its pool steps and where its object stood when it was activated.
class PoolProbe : public engine::Component, public IPool {
 public:
  explicit PoolProbe(Journal& j) : _j(j) {}
  void OnCreate() override { _j.Add("OnCreate"); }
  void OnSpawn() override { _j.Add("OnSpawn"); }
  // The flag prints as 1 or 0, which shows whether the hook runs before or after the object is
  // deactivated.
  void OnDespawn() override { _j.Add("OnDespawn active=" + std::to_string(GetGameObject().ActiveSelf())); }

 protected:
  // The position is cut to a whole number to keep the journal text simple, so tests should use
  // whole x values.
  void OnActivated() override { _j.Add("OnActivated x=" + std::to_string(static_cast<int>(GetTransform().Position().x))); }

 private:
  Journal& _j;
};

// Keeps the rotation its object had when it was created.
class RotationProbe : public engine::Component {
 public:
  // Writes through a reference to the caller's variable, so that variable must outlive the
  // creation of the clone.
  explicit RotationProbe(Quaternion& seen) : _seen(seen) {}
  void OnCreate() override { _seen = GetTransform().Rotation(); }

 private:
  Quaternion& _seen;
};

class PoolManagerTest : public engine::testing::EngineFixture {
 protected:
  // The builder captures the fixture and reads j only when a clone is built, so it does not matter
  // that j is declared after the prefab. The template's own 90 degree turn lets tests tell it
  // apart from a rotation passed to GetPool.
  engine::Prefab prefab{"Strawberry", [this](engine::GameObject& root) {
                          root.GetTransform().SetLocalRotation(Quaternion::Euler(0, 90, 0));
                          root.AddComponent<PoolProbe>(j);
                        }};
  Journal j;
};

TEST_F(PoolManagerTest, AnEmptyPoolMakesACloneWithExactlyTheTemplatesName) {
  auto& a = PoolManager::GetPool(prefab, {1, 2, 3}, Quaternion::Euler(0, 0, 45));
  EXPECT_EQ(a.Name(), "Strawberry");
  EXPECT_EQ(a.GetTransform().Position(), (Vector3{1, 2, 3}));
  // A new clone is already in place when it is activated, hence x=1 and not x=0, and OnSpawn comes
  // last.
  EXPECT_THAT(j.lines, ElementsAre("OnCreate", "OnActivated x=1", "OnSpawn"));
  auto& b = PoolManager::GetPool(prefab, {5, 0, 0});
  EXPECT_NE(&a, &b);
  EXPECT_EQ(b.Name(), "Strawberry");
}

TEST_F(PoolManagerTest, AReturnedObjectIsHandedBackReactivatedAndMovedAfterItsActivationHooks) {
  auto& a = PoolManager::GetPool(prefab, {1, 0, 0});
  j.Clear();
  PoolManager::SetPool(a);
  EXPECT_FALSE(a.ActiveSelf());
  // The despawn hook still sees an active object; deactivation follows it.
  EXPECT_THAT(j.lines, ElementsAre("OnDespawn active=1"));
  j.Clear();
  const Quaternion turned = Quaternion::Euler(0, 0, 30);
  auto& again = PoolManager::GetPool(prefab, {7, 0, 0}, turned);
  EXPECT_EQ(&again, &a);
  EXPECT_TRUE(again.ActiveSelf());
  // A reused object wakes at its old place, x=1, and is moved to x=7 afterwards, so an activation
  // hook must not rely on the new position. OnCreate is absent because the component already
  // exists.
  EXPECT_THAT(j.lines, ElementsAre("OnActivated x=1", "OnSpawn"));
  EXPECT_EQ(again.GetTransform().Position(), (Vector3{7, 0, 0}));
  EXPECT_TRUE(SameRotation(again.GetTransform().Rotation(), turned));
}

TEST_F(PoolManagerTest, ARotationGivenTurnsEveryNewCloneAlsoWhenTheTemplateHasItsOwn) {
  PoolManager::ClearPool();  // no rotation learnt by an earlier test
  const Quaternion given = Quaternion::Euler(0, 0, 45);
  Quaternion seenAtCreation = Quaternion::Identity();
  engine::Prefab turned{"Turned", [&](engine::GameObject& root) {
                          root.GetTransform().SetLocalRotation(Quaternion::Euler(0, 90, 0));
                          root.AddComponent<PoolProbe>(j);
                        }};
  auto& first = PoolManager::GetPool(turned, {0, 0, 0}, given);
  // The rotation given replaces the template's 90 degree turn; the two are not combined.
  EXPECT_TRUE(SameRotation(first.GetTransform().Rotation(), given)) << "the first clone of an empty pool";
  auto& second = PoolManager::GetPool(turned, {0, 0, 0}, Quaternion::Euler(30, 0, 0));
  EXPECT_TRUE(SameRotation(second.GetTransform().Rotation(), Quaternion::Euler(30, 0, 0))) << "a later new clone";

  // The hooks of a new clone see it turned already, and the template's own rotation is still known.
  engine::Prefab watched{"Watched", [&](engine::GameObject& root) {
                           root.GetTransform().SetLocalRotation(Quaternion::Euler(0, 90, 0));
                           root.AddComponent<RotationProbe>(seenAtCreation);
                         }};
  auto& third = PoolManager::GetPool(watched, {0, 0, 0}, given);
  // The creation hook must see the rotation given, so the clone has to be turned before its hooks
  // run, not after GetPool has built it.
  EXPECT_TRUE(SameRotation(seenAtCreation, given));
  PoolManager::SetPool(third);
  // The first get overrode the template's rotation, yet this get without one must bring back the
  // template's 90 degrees and not the 45 that the clone was made with.
  PoolManager::GetPool(watched, {0, 0, 0});
  EXPECT_TRUE(SameRotation(third.GetTransform().Rotation(), Quaternion::Euler(0, 90, 0)));
}

TEST_F(PoolManagerTest, TheFormWithoutRotationUsesTheTemplatesOwnRotation) {
  auto& a = PoolManager::GetPool(prefab, {0, 0, 0});
  const Quaternion own = Quaternion::Euler(0, 90, 0);
  EXPECT_TRUE(SameRotation(a.GetTransform().Rotation(), own));
  // Turning the object by hand while it is out must not leak into its next use.
  a.GetTransform().SetRotation(Quaternion::Euler(45, 0, 0));
  PoolManager::SetPool(a);
  PoolManager::GetPool(prefab, {0, 0, 0});
  EXPECT_TRUE(SameRotation(a.GetTransform().Rotation(), own));
}

TEST_F(PoolManagerTest, TheFormWithoutRotationUsesTheTemplatesRotationAlsoWhenTheFirstCloneWasTurned) {
  PoolManager::ClearPool();  // no rotation learnt by an earlier test
  const Quaternion own = Quaternion::Euler(0, 90, 0);
  // The first clone is made with a foreign rotation, so the template's own one cannot be learnt
  // from how that clone ends up; it has to be read separately.
  auto& a = PoolManager::GetPool(prefab, {0, 0, 0}, Quaternion::Euler(0, 0, 45));
  a.GetTransform().SetRotation(Quaternion::Euler(45, 0, 0));
  PoolManager::SetPool(a);
  EXPECT_EQ(&PoolManager::GetPool(prefab, {0, 0, 0}), &a);
  EXPECT_TRUE(SameRotation(a.GetTransform().Rotation(), own));

  // A template that sets no rotation: its clone keeps the rotation given, and a reuse returns to none.
  engine::Prefab plain{"Plain", nullptr};
  // With no builder the template's own rotation is identity, which is what the reuse below must
  // return to.
  const Quaternion given = Quaternion::Euler(0, 0, 30);
  auto& b = PoolManager::GetPool(plain, {0, 0, 0}, given);
  EXPECT_TRUE(SameRotation(b.GetTransform().Rotation(), given));
  PoolManager::SetPool(b);
  PoolManager::GetPool(plain, {0, 0, 0});
  EXPECT_TRUE(SameRotation(b.GetTransform().Rotation(), Quaternion::Identity()));
}

TEST_F(PoolManagerTest, ReuseIsLastInFirstOutAndTemplatesOfOneNameShareAList) {
  // A different template object with the same name and no builder. The lists are keyed by name, so
  // both templates feed and draw from one list.
  engine::Prefab sameName{"Strawberry", {}};
  auto& a = PoolManager::GetPool(prefab, {});
  auto& b = PoolManager::GetPool(sameName, {});
  PoolManager::SetPool(a);
  PoolManager::SetPool(b);
  EXPECT_EQ(PoolManager::PooledCount("Strawberry"), 2u);
  // The list holds a, then b, and is taken from its end. The first get therefore returns b,
  // although b was cloned from the other template.
  EXPECT_EQ(&PoolManager::GetPool(prefab, {}), &b);
  EXPECT_EQ(&PoolManager::GetPool(sameName, {}), &a);
}

TEST_F(PoolManagerTest, ReturningAnObjectTwiceKeepsItInThePoolOnce) {
  auto& a = PoolManager::GetPool(prefab, {});
  PoolManager::SetPool(a);
  j.Clear();
  // The second return is ignored without an error and without running OnDespawn again. If it were
  // stored twice, two callers could be given the same object.
  PoolManager::SetPool(a);
  EXPECT_EQ(PoolManager::PooledCount("Strawberry"), 1u);
  EXPECT_TRUE(j.lines.empty());
  EXPECT_EQ(&PoolManager::GetPool(prefab, {}), &a);
  EXPECT_NE(&PoolManager::GetPool(prefab, {}), &a) << "one object is never handed out twice";
}

TEST_F(PoolManagerTest, ObjectsWithoutAListAreRefusedAndLeftAsTheyAre) {
  // No template named "Pumpkin" was ever asked for, so there is no list to put this object in. It
  // must stay active after the refusal.
  auto& stranger = engine::GameObject::Create("Pumpkin");
  EXPECT_THROW(PoolManager::SetPool(stranger), PoolKeyError);
  EXPECT_TRUE(stranger.ActiveSelf());

  auto& a = PoolManager::GetPool(prefab, {});
  // The list is found by the object's current name, so renaming an object that is out cuts it off
  // from its pool. The refused return must not create a list under the new name either.
  a.SetName("Renamed");
  EXPECT_THROW(PoolManager::SetPool(a), PoolKeyError);
  EXPECT_TRUE(a.ActiveSelf());
  EXPECT_FALSE(PoolManager::HasPool("Renamed"));
  EXPECT_EQ(PoolManager::PooledCount("Strawberry"), 0u);
}

TEST_F(PoolManagerTest, AfterClearPoolTheNextGetMakesAFreshObjectAndOldOnesAreRefused) {
  auto& a = PoolManager::GetPool(prefab, {});
  auto& handedOut = PoolManager::GetPool(prefab, {});
  PoolManager::SetPool(a);
  PoolManager::ClearPool();
  EXPECT_TRUE(a.IsAlive()) << "clearing forgets, it does not destroy";
  EXPECT_NE(&PoolManager::GetPool(prefab, {}), &a);
  // The get just above created the list anew, so without this second clear the old object would be
  // accepted again by its name.
  PoolManager::ClearPool();
  EXPECT_THROW(PoolManager::SetPool(handedOut), PoolKeyError);
  EXPECT_TRUE(handedOut.ActiveSelf());
}

// Room reserved as the level is built is no pool and no object: the first object is still made when
// the game first asks, and a clear forgets the room with the lists.
TEST_F(PoolManagerTest, AReservedListMakesNoObjectAndIsNoPoolUntilTheFirstGet) {
  PoolManager::Reserve(prefab);
  EXPECT_TRUE(j.lines.empty()) << "nothing is built ahead";
  EXPECT_FALSE(PoolManager::HasPool("Strawberry"));
  // Its name matches the reserved template, but a reservation alone does not count as a pool, so
  // the return is still refused.
  auto& stranger = engine::GameObject::Create("Strawberry");
  EXPECT_THROW(PoolManager::SetPool(stranger), PoolKeyError);
  EXPECT_TRUE(stranger.ActiveSelf());

  auto& a = PoolManager::GetPool(prefab, {3, 0, 0});
  EXPECT_THAT(j.lines, ElementsAre("OnCreate", "OnActivated x=3", "OnSpawn"));
  EXPECT_TRUE(PoolManager::HasPool("Strawberry"));
  PoolManager::Reserve(prefab);  // a pool that made objects keeps them
  PoolManager::SetPool(a);
  EXPECT_EQ(PoolManager::PooledCount("Strawberry"), 1u);
  EXPECT_EQ(&PoolManager::GetPool(prefab, {}), &a);

  PoolManager::ClearPool();
  // Reserving again after a clear must not revive the pool for objects handed out earlier.
  PoolManager::Reserve(prefab);
  EXPECT_THROW(PoolManager::SetPool(a), PoolKeyError);
}

TEST_F(PoolManagerTest, AnObjectDestroyedWhilePooledIsSkipped) {
  auto& a = PoolManager::GetPool(prefab, {});
  PoolManager::SetPool(a);
  // The object dies while the list still refers to it, and the Step lets the destruction finish.
  // GetPool must drop the dead entry and build a new object, which leaves the count at 0.
  engine::Destroy(a);
  Step();
  auto& fresh = PoolManager::GetPool(prefab, {2, 0, 0});
  EXPECT_TRUE(fresh.IsAlive());
  EXPECT_TRUE(fresh.ActiveSelf());
  EXPECT_EQ(PoolManager::PooledCount("Strawberry"), 0u);
}

}  // namespace
}  // namespace game::testing
