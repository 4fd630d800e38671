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

}  // namespace
}  // namespace engine::testing
