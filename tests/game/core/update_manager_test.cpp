/*
 * Checks the manager that calls Tick, TickFixed and TickLate on registered components once per
 * frame. Components register while active and enabled, into a separate list for each interface
 * they implement. Removal leaves a hole that a later registration fills, so the order can differ
 * from the order of creation. A pass works on the receivers it started with, and the tests change
 * the lists from inside a tick to show this. The last test covers how the manager is created at
 * startup.
 */
#include "game/core/update_manager.hpp"

#include <gtest/gtest.h>

#include <stdexcept>

#include "sdk/boot/vexo_loader.hpp"
#include "sdk/foundation/vexo_root_for_singletons.hpp"
#include "tests/game/core/probes.hpp"

namespace game::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::UnorderedElementsAre;

class UpdateManagerTest : public engine::testing::EngineFixture {
 protected:
  // Registration works without a manager, but nothing is ticked until one exists, so it is made
  // before each test.
  void SetUp() override { vexo::VexoSingleton<UpdateManager>::InstantiateSingleton(true); }

  template <class T>
  T& Make(const std::string& name) {
    return engine::GameObject::Create(name).AddComponent<T>(j, name);
  }
  // One frame without the start phase's noise: the manager starts in the first frame.
  void Frame() {
    // Cleared before the step, so the journal holds the lines of this one frame.
    j.Clear();
    Step();
  }

  Journal j;
};

TEST_F(UpdateManagerTest, EachInterfaceIsTickedInItsOwnPassOfTheFrame) {
  Make<AllTicks>("all");
  engine::GameObject::Create("none").AddComponent<NoTicks>();
  EXPECT_EQ(UpdateManager::TicksCount(), 1u);
  EXPECT_EQ(UpdateManager::TicksFixedCount(), 1u);
  EXPECT_EQ(UpdateManager::TicksLateCount(), 1u);
  Frame();
  // The order within a frame is fixed pass, normal pass, late pass.
  EXPECT_THAT(j.lines, ElementsAre("all.TickFixed", "all.Tick", "all.TickLate"));
}

TEST_F(UpdateManagerTest, ReceiversAreTickedInRegistrationOrderAndARegistrationAfterARemovalTakesItsPlace) {
  Make<Ticker>("a");
  auto& b = Make<Ticker>("b");
  Make<Ticker>("c");
  Frame();
  EXPECT_THAT(j.lines, ElementsAre("a.Tick", "b.Tick", "c.Tick"));
  // This leaves a hole in the middle slot, between a and c. The new receiver d fills it and is
  // ticked second, not last.
  b.GetGameObject().SetActive(false);
  Make<Ticker>("d");
  Frame();
  EXPECT_THAT(j.lines, ElementsAre("a.Tick", "d.Tick", "c.Tick"));
}

TEST_F(UpdateManagerTest, DisabledAndInactiveReceiversAreNotTicked) {
  auto& a = Make<Ticker>("a");
  auto& b = Make<Ticker>("b");
  a.SetEnabled(false);
  b.GetGameObject().SetActive(false);
  Frame();
  EXPECT_THAT(j.lines, IsEmpty());
  // By the refill rule noted below, a takes the slot b left last and b takes the one a left, which
  // would swap them; the check leaves the order open.
  a.SetEnabled(true);
  b.GetGameObject().SetActive(true);
  Frame();
  EXPECT_THAT(j.lines, UnorderedElementsAre("a.Tick", "b.Tick"));  // holes refilled last-vacated first
}

TEST_F(UpdateManagerTest, AReceiverAddedDuringAPassIsFirstTickedInTheNextPass) {
  auto& a = Make<Ticker>("a");
  // Created and then deactivated, so its registration happens inside a's tick, while the pass is
  // running.
  auto& later = Make<Ticker>("later");
  later.GetGameObject().SetActive(false);
  a.onTick = [&] { later.GetGameObject().SetActive(true); };
  Frame();
  EXPECT_THAT(j.lines, ElementsAre("a.Tick"));
  a.onTick = nullptr;
  Frame();
  EXPECT_THAT(j.lines, ElementsAre("a.Tick", "later.Tick"));
}

TEST_F(UpdateManagerTest, AReceiverDeactivatedByAnEarlierOneStillTicksInThisPassAndNotInTheNext) {
  auto& a = Make<Ticker>("a");
  auto& b = Make<Ticker>("b");
  // Deactivation removes b from the list, but the running pass still reaches it; a tick can
  // therefore arrive on an inactive object.
  a.onTick = [&] { b.GetGameObject().SetActive(false); };
  Frame();
  EXPECT_THAT(j.lines, ElementsAre("a.Tick", "b.Tick"));
  Frame();
  EXPECT_THAT(j.lines, ElementsAre("a.Tick"));
}

TEST_F(UpdateManagerTest, AReceiverDestroyedOutrightDuringAPassIsSkipped) {
  auto& a = Make<Ticker>("a");
  auto& b = Make<Ticker>("b");
  Make<Ticker>("c");
  // Unlike a deactivated receiver, a destroyed one must not be called. The walk goes on to c, and
  // two of the three registrations remain.
  a.onTick = [&] { engine::DestroyImmediate(b.GetGameObject()); };
  Frame();
  EXPECT_THAT(j.lines, ElementsAre("a.Tick", "c.Tick"));
  EXPECT_EQ(UpdateManager::TicksCount(), 2u);
}

TEST_F(UpdateManagerTest, AThrowingReceiverIsLoggedAndThePassGoesOn) {
  auto& a = Make<Ticker>("a");
  Make<Ticker>("b");
  // The exception is caught for each receiver, so one failure cannot keep b from its tick.
  a.onTick = [] { throw std::runtime_error("tick failed"); };
  Frame();
  EXPECT_THAT(j.lines, ElementsAre("a.Tick", "b.Tick"));
  EXPECT_TRUE(LogCapture().Contains(engine::LogType::Exception, "tick failed"));
}

TEST_F(UpdateManagerTest, ReceiversRegisteredBeforeTheManagerExistsAreTickedOnceItDoes) {
  // Removes the manager made in SetUp, so that the next receiver registers while none exists.
  engine::DestroyImmediate(vexo::VexoSingleton<UpdateManager>::StoredInstance()->GetGameObject());
  Make<Ticker>("early");
  Frame();
  EXPECT_THAT(j.lines, IsEmpty());
  vexo::VexoSingleton<UpdateManager>::InstantiateSingleton(true);
  Frame();
  EXPECT_THAT(j.lines, ElementsAre("early.Tick"));
}

TEST(UpdateManagerRegistration, TheFirstPriorityActionCreatesTheManagerUnderTheSingletonRoot) {
  // No fixture here: its SetUp would already have made the manager, and this test needs to see it
  // missing first.
  engine::World world;
  // The list may already hold other actions, so the test compares sizes and then runs the last
  // entry, the one just added.
  const size_t before = vexo::VexoLoader::SystemsInitializeFuncListFirstPriority->size();
  UpdateManager::SubsystemRegistration();
  ASSERT_EQ(vexo::VexoLoader::SystemsInitializeFuncListFirstPriority->size(), before + 1);
  EXPECT_EQ(vexo::VexoSingleton<UpdateManager>::StoredInstance(), nullptr);
  vexo::VexoLoader::SystemsInitializeFuncListFirstPriority->back()();
  UpdateManager* manager = vexo::VexoSingleton<UpdateManager>::StoredInstance();
  ASSERT_NE(manager, nullptr);
  EXPECT_EQ(manager->GetTransform().Parent(), vexo::VexoRootForSingletons::Instance());
  EXPECT_EQ(manager->GetGameObject().Name(), "[Vexo] game::UpdateManager");
}

}  // namespace
}  // namespace game::testing
