/*
 * Checks the order of events in a toggle change: listeners are called, the state is stored, then
 * the sprite is swapped. One test records what listeners can read during the call, the other
 * removes the image to see how far a change gets.
 */
#include "sdk/ui/vexo_ui_toggle.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/engine_fixture.hpp"

namespace vexo {
namespace {

class VexoUiToggleTest : public engine::testing::EngineFixture {
 protected:
  VexoUiToggle& MakeToggle() {
    auto& go = engine::GameObject::Create("Toggle");
    image = &go.AddComponent<engine::Image>();
    auto& toggle = go.AddComponent<VexoUiToggle>();
    toggle.imageController = image;
    toggle.onToggle = on;
    toggle.offToggle = off;
    return toggle;
  }
  std::shared_ptr<engine::Sprite> on = std::make_shared<engine::Sprite>("On");
  std::shared_ptr<engine::Sprite> off = std::make_shared<engine::Sprite>("Off");
  engine::Image* image = nullptr;
};

TEST_F(VexoUiToggleTest, ListenersSeeTheOldStateThenTheSpriteFollowsTheNewOne) {
  VexoUiToggle& toggle = MakeToggle();
  EXPECT_FALSE(toggle.StateToggle());
  std::vector<std::string> seen;
  // Each entry pairs the value passed in with the one still stored: "1 while 0" is a change to
  // true seen while the toggle is still false.
  toggle.handleState.AddListener([&](bool v) { seen.push_back(std::to_string(v) + " while " + std::to_string(toggle.StateToggle())); });

  toggle.SetStateToggle(true);
  EXPECT_TRUE(toggle.StateToggle());
  EXPECT_EQ(image->GetSprite(), on);

  toggle.SetStateToggle(true);  // the same value again: raised again
  toggle.Click();
  EXPECT_FALSE(toggle.StateToggle());
  EXPECT_EQ(image->GetSprite(), off);
  EXPECT_EQ(seen, (std::vector<std::string>{"1 while 0", "1 while 1", "0 while 1"}));
}

TEST_F(VexoUiToggleTest, WithoutAnImageTheStateIsStoredAndTheMissingImageThrows) {
  VexoUiToggle& toggle = MakeToggle();
  int raised = 0;
  toggle.handleState.AddListener([&](bool) { ++raised; });
  toggle.imageController = nullptr;

  // The image is touched last, so the exception arrives after the listener has run and the new
  // state is stored. Nothing is rolled back.
  EXPECT_THROW(toggle.Click(), engine::MissingReferenceError);
  EXPECT_TRUE(toggle.StateToggle());
  EXPECT_EQ(raised, 1);
}

}  // namespace
}  // namespace vexo
