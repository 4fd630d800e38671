// A task waiting on a services operation must not outlive the world that would complete it.
#include <gtest/gtest.h>

#include "platform/services/online_services.hpp"
#include "platform/services/services_task.hpp"

namespace platform {
namespace {

engine::Task<void> WaitForStart(bool& resumed) {
  co_await AwaitOperation(OnlineServices::Get().InitializeAsync());
  resumed = true;
}

TEST(ServicesTaskLifetime, AWaitStillPendingWhenTheWorldEndsIsDroppedWithIt) {
  bool resumed = false;
  {
    engine::World world;
    world.SetDeterministic(true);
    OnlineServices::Get().Configure({.delayFrames = 1000});
    WaitForStart(resumed).Forget();
    for (int i = 0; i < 3; ++i) world.Step(0.02f);
  }  // the leak checker fails this test if the waiting frame was kept
  EXPECT_FALSE(resumed);
}

TEST(ServicesTaskLifetime, AFailedStartRethrowsInTheAwaiter) {
  engine::World world;
  world.SetDeterministic(true);
  OnlineServices::Get().Configure({.delayFrames = 1, .fail = true, .failMessage = "down"});
  auto task = AwaitOperation(OnlineServices::Get().InitializeAsync());
  for (int i = 0; i < 3 && !task.IsCompleted(); ++i) world.Step(0.02f);
  ASSERT_TRUE(task.IsCompleted());
  EXPECT_TRUE(task.IsFaulted());
}

}  // namespace
}  // namespace platform
