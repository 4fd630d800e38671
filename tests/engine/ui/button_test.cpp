/*
 * Clicks buttons directly from code, without pointer input, and checks when a click is accepted
 * and what its listeners see. Click() reports acceptance through its return value, while the
 * listeners show whether the event was raised.
 */
#include "engine/ui/button.hpp"

#include <gtest/gtest.h>

#include "tests/support/engine_fixture.hpp"

namespace engine {
namespace {

class ButtonTest : public testing::EngineFixture {};

TEST_F(ButtonTest, ClickRaisesOnlyWhileActiveEnabledAndInteractable) {
  auto& go = GameObject::Create("Button");
  auto& button = go.AddComponent<Button>();
  int clicks = 0;
  SubscriptionId id = button.onClick.Subscribe([&] { ++clicks; });

  EXPECT_TRUE(button.Click());
  // The conditions are switched off one at a time and restored in between, so a refusal has a
  // single cause.
  button.interactable = false;
  EXPECT_FALSE(button.Click());
  button.interactable = true;
  button.SetEnabled(false);
  EXPECT_FALSE(button.Click());
  button.SetEnabled(true);
  go.SetActive(false);
  EXPECT_FALSE(button.Click());
  go.SetActive(true);
  EXPECT_TRUE(button.Click());
  EXPECT_EQ(clicks, 2);

  button.onClick.Unsubscribe(id);
  // Acceptance does not depend on anyone listening.
  EXPECT_TRUE(button.Click());
  EXPECT_EQ(clicks, 2);
}

TEST_F(ButtonTest, AFailingListenerIsLoggedAndTheNextStillRuns) {
  auto& button = GameObject::Create("Button").AddComponent<Button>();
  bool second = false;
  button.onClick.Subscribe([] { throw std::runtime_error("listener failed"); });
  button.onClick.Subscribe([&] { second = true; });
  button.Click();
  EXPECT_TRUE(second);
  EXPECT_TRUE(LogCapture().Contains(LogType::Exception, "listener failed"));
}

}  // namespace
}  // namespace engine
