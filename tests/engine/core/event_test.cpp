#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/event.hpp"

namespace engine::testing {
namespace {

// Handlers that change the list while it is raised: who is called in that raise and in the next.
TEST(EventRaise, ListChangedByItsOwnHandlers) {
  Event<int> e;
  std::vector<std::string> calls;
  SubscriptionId second = 0, added = 0;
  e.Subscribe([&](int n) {
    calls.push_back("first " + std::to_string(n));
    e.Unsubscribe(second);  // removed before its turn: not called
    if (added == 0) added = e.Subscribe([&](int m) { calls.push_back("added " + std::to_string(m)); });
  });
  second = e.Subscribe([&](int n) { calls.push_back("second " + std::to_string(n)); });
  e.Subscribe([&](int n) {
    calls.push_back("third " + std::to_string(n));
    if (n == 1) e.Invoke(2);  // a raise inside a raise sees the handler added meanwhile
  });
  EXPECT_EQ(e.Count(), 3u);
  e.Invoke(1);
  EXPECT_EQ(calls, (std::vector<std::string>{"first 1", "third 1", "first 2", "third 2", "added 2"}));
  EXPECT_EQ(e.Count(), 3u);
  calls.clear();
  e.Invoke(3);
  EXPECT_EQ(calls, (std::vector<std::string>{"first 3", "third 3", "added 3"}));
}

TEST(EventRaise, HandlerThatUnsubscribesItselfOrClearsTheList) {
  Event<> e;
  int self = 0, after = 0;
  SubscriptionId id = 0;
  id = e.Subscribe([&] {
    ++self;
    e.Unsubscribe(id);
  });
  e.Subscribe([&] {
    ++after;
    e.Clear();
  });
  e.Subscribe([&] { after += 100; });  // cleared before its turn
  e.Invoke();
  EXPECT_EQ(self, 1);
  EXPECT_EQ(after, 1);
  EXPECT_EQ(e.Count(), 0u);
  e.Invoke();
  EXPECT_EQ(self + after, 2);
}

TEST(EventRaise, HandlerDestroyingTheEventsOwnerEndsTheRaise) {
  auto owner = std::make_unique<Event<>>();
  bool later = false;
  owner->Subscribe([&] { owner.reset(); });
  owner->Subscribe([&] { later = true; });
  owner->Invoke();
  EXPECT_EQ(owner, nullptr);
  EXPECT_FALSE(later);
}

TEST(EventRaise, CopyTakenDuringARaiseHasOnlyTheLiveHandlers) {
  Event<> e;
  std::unique_ptr<Event<>> copy;
  int calls = 0;
  SubscriptionId gone = 0;
  e.Subscribe([&] {
    e.Unsubscribe(gone);
    copy = std::make_unique<Event<>>(e);
  });
  gone = e.Subscribe([&] { calls += 100; });
  e.Subscribe([&] { ++calls; });
  e.Invoke();
  EXPECT_EQ(calls, 1);
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->Count(), 2u);
}

// Room kept for handlers: an unsubscribed handler lets go of what it holds at once, a handler
// running in a raise keeps its own while others come and go, and a copy of the event keeps the
// handlers it shares.
TEST(EventRoom, KeptRoomNeverHoldsOrOverwritesAHandlerInUse) {
  for (const bool reserved : {false, true}) {
    SCOPED_TRACE(reserved ? "with room" : "without room");
    Event<> e;
    if (reserved) e.Reserve(2);
    auto token = std::make_shared<int>(0);
    std::vector<std::string> calls;
    SubscriptionId self = 0;
    self = e.Subscribe([&, token] {
      e.Unsubscribe(self);  // leaves during its own raise...
      e.Subscribe([&] { calls.push_back("added"); });  // ...while another takes room
      e.Subscribe([&] { calls.push_back("added too"); });
      calls.push_back("self, still whole: " + std::to_string(*token));
    });
    e.Invoke();
    EXPECT_EQ(token.use_count(), 1) << "the removed handler's captures are gone once the raise ends";
    e.Invoke();
    EXPECT_EQ(calls, (std::vector<std::string>{"self, still whole: 0", "added", "added too"}));

    Event<> shared;
    if (reserved) shared.Reserve(1);
    const SubscriptionId id = shared.Subscribe([&, token] { calls.push_back("shared"); });
    Event<> copy = shared;
    shared.Unsubscribe(id);
    EXPECT_EQ(token.use_count(), 2) << "the copy still holds the handler";
    copy.Invoke();
    EXPECT_EQ(calls.back(), "shared");
    shared.Subscribe([&] { calls.push_back("after"); });  // an unsubscription's room serves again
    shared.Invoke();
    EXPECT_EQ(calls.back(), "after");
    copy.Clear();
    EXPECT_EQ(token.use_count(), 1);
  }
}

}  // namespace
}  // namespace engine::testing
