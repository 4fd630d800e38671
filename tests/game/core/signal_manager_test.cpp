/*
 * Checks signal delivery by type: receivers are kept in one list for each signal type, and Send
 * calls those in the matching list in the order they registered. Receivers join and leave through
 * their activation hooks, so enabling or disabling an object changes who is called. Send works on
 * the receivers present when it began, which decides what happens when a receiver changes the list
 * in the middle of a delivery. Journal lines show who was called and in what order.
 */
#include "game/core/signal_manager.hpp"

#include <gtest/gtest.h>

#include <stdexcept>

#include "tests/game/core/probes.hpp"

namespace game::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// A receiver that is no CachedBehaviour: it registers from its own activation hooks.
class StateLike : public engine::Component, public ISignal<LevelCompleted> {
 public:
  explicit StateLike(Journal& j) : _j(j) {}
  void ExecutionSignal(LevelCompleted) override { _j.Add("state.LevelCompleted"); }

 protected:
  // Registration is tied to activation, so an inactive object is never left in the list; both
  // hooks must stay paired.
  void OnActivated() override { SignalManager::Add(*this); }
  void OnDeactivated() override { SignalManager::Remove(*this); }

 private:
  Journal& _j;
};

// A signal type that no probe implements, for cases with no list or with a wrong receiver.
struct Unused {};

class SignalManagerTest : public engine::testing::EngineFixture {
 protected:
  // The object is active from creation, so the probe is registered by the time this returns, and
  // the order of Make calls is the order of delivery.
  SignalProbe& Make(const std::string& name) {
    return engine::GameObject::Create(name).AddComponent<SignalProbe>(j, name);
  }
  Journal j;
};

TEST_F(SignalManagerTest, SendWithoutListOrWithAnEmptyListDoesNothing) {
  EXPECT_FALSE(SignalManager::HasList(SignalManager::TypeKey<Unused>()));
  EXPECT_NO_THROW(SignalManager::Send(Unused{}));
  auto& a = Make("a");
  // Deactivating the only receiver empties the list but leaves it in place, so Send must cope with
  // an empty list as well as with a missing one.
  a.GetGameObject().SetActive(false);
  EXPECT_TRUE(SignalManager::HasList(SignalManager::TypeKey<LevelCompleted>())) << "lists are never removed";
  EXPECT_EQ(SignalManager::ReceiverCount<LevelCompleted>(), 0u);
  SignalManager::Send(LevelCompleted{});
  EXPECT_THAT(j.lines, IsEmpty());
}

TEST_F(SignalManagerTest, ReceiversOfTheTypeAreCalledInActivationOrderWithTheValue) {
  Make("a");
  Make("b");
  engine::GameObject::Create("state").AddComponent<StateLike>(j);
  SignalManager::Send(CamLiftUp(2.5f));
  SignalManager::Send(LevelCompleted{});
  EXPECT_THAT(j.lines, ElementsAre("a.CamLiftUp 2.50", "b.CamLiftUp 2.50", "a.LevelCompleted", "b.LevelCompleted",
                                   "state.LevelCompleted"));
}

TEST_F(SignalManagerTest, OnlyRegisteredReceiversGetTheSignal) {
  auto& a = Make("a");
  Make("b");
  auto& state = engine::GameObject::Create("state").AddComponent<StateLike>(j);
  a.SetEnabled(false);
  state.GetGameObject().SetActive(false);
  SignalManager::Send(LevelCompleted{});
  EXPECT_THAT(j.lines, ElementsAre("b.LevelCompleted"));
  j.Clear();
  // Enabling again appends the receiver at the end, so a now comes after b.
  a.SetEnabled(true);
  SignalManager::Send(LevelCompleted{});
  EXPECT_THAT(j.lines, ElementsAre("b.LevelCompleted", "a.LevelCompleted"));
}

TEST_F(SignalManagerTest, ADeliveryWalksTheReceiversItStartedWith) {
  auto& a = Make("a");
  auto& b = Make("b");
  auto& c = Make("c");
  // Deactivated before the send, so the delivery starts with a, b and c.
  auto& late = Make("late");
  late.GetGameObject().SetActive(false);
  a.onSignal = [&] {
    b.GetGameObject().SetActive(false);          // removed: still called in this delivery
    engine::DestroyImmediate(c.GetGameObject());  // destroyed: skipped
    late.GetGameObject().SetActive(true);         // registered: not called in this delivery
  };
  SignalManager::Send(LevelCompleted{});
  EXPECT_THAT(j.lines, ElementsAre("a.LevelCompleted", "b.LevelCompleted"));
  j.Clear();
  a.onSignal = nullptr;
  SignalManager::Send(LevelCompleted{});
  // Now b is inactive and c is gone, while late has joined behind a.
  EXPECT_THAT(j.lines, ElementsAre("a.LevelCompleted", "late.LevelCompleted"));
}

TEST_F(SignalManagerTest, AThrowingReceiverEndsTheDeliveryAndTheSenderSeesIt) {
  auto& a = Make("a");
  Make("b");
  a.onSignal = [] { throw std::runtime_error("receiver failed"); };
  // The exception leaves Send at once, so b, which is next in the list, is not called.
  EXPECT_THROW(SignalManager::Send(LevelCompleted{}), std::runtime_error);
  EXPECT_THAT(j.lines, ElementsAre("a.LevelCompleted"));
}

TEST_F(SignalManagerTest, MisregisteredReceiversFailClearly) {
  // Implements the signal interface but is a plain local object, not an engine component, so Add
  // has no way to tell when it dies and refuses it.
  struct Loose : ISignal<LevelCompleted> {
    void ExecutionSignal(LevelCompleted) override {}
  } loose;
  EXPECT_THROW(SignalManager::Add(loose, SignalManager::TypeKey<LevelCompleted>()), std::invalid_argument)
      << "a receiver that is no engine object has no known lifetime";
  auto& a = Make("a");
  // Add accepts a live component under a key whose interface it does not implement; the mismatch
  // surfaces at Send.
  SignalManager::Add(a, SignalManager::TypeKey<Unused>());
  EXPECT_THROW(SignalManager::Send(Unused{}), std::logic_error);
}

TEST(SignalKeys, EachTypeHasItsOwnKeyForTheRun) {
  EXPECT_EQ(SignalManager::TypeKey<CamLiftUp>(), SignalManager::TypeKey<CamLiftUp>());
  EXPECT_NE(SignalManager::TypeKey<CamLiftUp>(), SignalManager::TypeKey<LevelCompleted>());
}

}  // namespace
}  // namespace game::testing
