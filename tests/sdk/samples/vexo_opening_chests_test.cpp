/*
 * Runs the chest list frame by frame and checks what its countdown loop does to chests and cells.
 * AddElement copies a chest, makes its cell and puts the copy in the list; the loop then lowers
 * the listed chests by one second per pass and rewrites the text of a living cell. A click goes
 * from the cell to its chest and removes the cell once the time is up. NextPass finds the passes
 * by watching a chest's value, so the probe must be a chest the loop still counts.
 */
#include "sdk/samples/vexo_opening_chests.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "engine/core/time.hpp"
#include "engine/input/input.hpp"
#include "sdk/samples/vexo_chest.hpp"
#include "sdk/samples/vexo_chest_ui.hpp"
#include "sdk/samples/vexo_test_opening_chest.hpp"
#include "tests/sdk/samples/samples_fixture.hpp"

namespace vexo {
namespace {

std::shared_ptr<engine::PrefabAsset> ChestCellTemplate(bool withTimer = true) {
  return std::make_shared<engine::PrefabAsset>(engine::Prefab{"ChestCell", [withTimer](engine::GameObject& root) {
    auto& cell = root.AddComponent<VexoChestUI>();
    cell.icons = &root.AddComponent<engine::Image>();
    // Without the timer this field stays unset, and the first pass fails when it comes to write
    // the text.
    if (withTimer) {
      auto& timer = testing::AddChild(root, "Timer").AddComponent<engine::Text>();
      // Marks a text that has not been written yet, so a test can tell that the cell waits for the
      // next pass.
      timer.SetText("template");
      cell.timer = &timer;
    }
  }});
}

std::shared_ptr<VexoChest> Chest(float seconds = 10) {
  auto chest = std::make_shared<VexoChest>();
  chest->icons = std::make_shared<engine::Sprite>("Chest");
  chest->timeSecondOpening = seconds;
  return chest;
}

class VexoOpeningChestsTest : public engine::testing::EngineFixture {
 protected:
  std::string Text(const VexoChest& chest) { return chest.currentUiElement->timer->GetText(); }

  // Steps until the loop has made its next pass (seen on `probe`'s value); the frames it took.
  int NextPass(const VexoChest& probe) {
    float before = probe.timeSecondOpening;
    // A pass comes every 50 or 51 frames, so 60 is enough to see one and still ends the search
    // when the loop has stopped.
    for (int frames = 1; frames <= 60; ++frames) {
      Step();
      if (probe.timeSecondOpening != before) return frames;
    }
    ADD_FAILURE() << "no pass within 60 frames";
    return 0;
  }

  engine::GameObject& content = engine::GameObject::Create("Content");
};

TEST_F(VexoOpeningChestsTest, AChestCountsDownOnceASecondShowsOpenAtZeroAndGoesOnBelow) {
  VexoOpeningChests list(&content.GetTransform(), ChestCellTemplate());
  EXPECT_TRUE(list.HasInstance());
  auto asset = std::make_shared<VexoChest>();  // the default opening time of 10 seconds
  list.AddElement(asset);
  // The list's own copy, not asset; the reference stays good while the list holds the chest.
  const VexoChest& chest = *list.Chests().at(0);
  EXPECT_EQ(chest.currentUiElement->GetTransform().Parent(), &content.GetTransform());
  EXPECT_EQ(chest.currentUiElement->currentChest.get(), &chest);
  EXPECT_EQ(Text(chest), "template");  // until the next pass

  std::vector<std::string> shown;
  for (int pass = 1; pass <= 12; ++pass) {
    int frames = NextPass(chest);
    // Only the gap between two passes is measured; the first wait does not start at a pass.
    if (pass > 1) {
      EXPECT_TRUE(frames == 50 || frames == 51) << "pass " << pass << " after " << frames << " frames";
    }
    shown.push_back(Text(chest));
  }
  EXPECT_EQ(shown, (std::vector<std::string>{"00:00:09", "00:00:08", "00:00:07", "00:00:06", "00:00:05", "00:00:04",
                                             "00:00:03", "00:00:02", "00:00:01", "Open", "Open", "Open"}));
  // 12 passes from 10 give -2: the count does not stop at zero, only the text does.
  EXPECT_EQ(chest.timeSecondOpening, -2);
  EXPECT_EQ(asset->timeSecondOpening, 10);  // the asset itself is never counted
  EXPECT_EQ(asset->currentUiElement, nullptr);
}

TEST_F(VexoOpeningChestsTest, AClickOpensOnlyAChestWhoseTimeHasRunOutAndItKeepsCounting) {
  VexoOpeningChests list(&content.GetTransform(), ChestCellTemplate());
  list.AddElement(Chest(4));
  const VexoChest& chest = *list.Chests().at(0);
  NextPass(chest);
  ASSERT_EQ(Text(chest), "00:00:03");
  chest.currentUiElement->Click();
  // The frame step gives a deferred removal time to show, so a live cell means the click was
  // refused at 3 seconds left.
  Step();
  ASSERT_TRUE(chest.currentUiElement.IsAlive());

  // From 3 through 2 and 1 to 0, which counts as time run out.
  for (int i = 0; i < 3; ++i) NextPass(chest);
  ASSERT_EQ(Text(chest), "Open");
  EXPECT_TRUE(chest.IsOutTime());
  chest.currentUiElement->Click();
  Step();
  EXPECT_EQ(chest.currentUiElement, nullptr);
  EXPECT_EQ(content.GetTransform().ChildCount(), 0u);

  NextPass(chest);  // a chest without its cell goes on counting, touching nothing
  EXPECT_EQ(chest.timeSecondOpening, -1);
  EXPECT_EQ(list.Chests().size(), 1u);
  EXPECT_EQ(LoggedProblems(), "");
}

TEST_F(VexoOpeningChestsTest, ChestsAddedBetweenTwoPassesAreLoweredTogetherOnTheNext) {
  VexoOpeningChests list(&content.GetTransform(), ChestCellTemplate());
  list.AddElement(Chest(5));
  Step(10);
  // Added 10 frames into the wait, this chest still loses a full second at the next pass, because
  // the passes are common to the list and not timed per chest.
  list.AddElement(Chest(3));
  NextPass(*list.Chests()[0]);
  EXPECT_EQ(list.Chests()[0]->timeSecondOpening, 4);
  EXPECT_EQ(list.Chests()[1]->timeSecondOpening, 2);
  EXPECT_EQ(Text(*list.Chests()[1]), "00:00:02");

  list.RemoveElement(list.Chests()[0]);  // out of the list, its cell stays
  EXPECT_EQ(list.Chests().size(), 1u);
  EXPECT_EQ(content.GetTransform().ChildCount(), 2u);
}

TEST_F(VexoOpeningChestsTest, AtTimeScaleZeroNothingCountsAndTheLoopOutlivesTheListObject) {
  auto list = std::make_unique<VexoOpeningChests>(&content.GetTransform(), ChestCellTemplate());
  list->AddElement(Chest(5));
  // A share of its own in the chest, so it can still be read after the list object is gone.
  std::shared_ptr<VexoChest> chest = list->Chests()[0];
  GetWorld().Time().timeScale = 0;
  Step(200);
  EXPECT_EQ(chest->timeSecondOpening, 5);
  GetWorld().Time().timeScale = 1;
  list.reset();
  // The loop goes on without the list object, so it must not use anything that dies with it.
  NextPass(*chest);
  EXPECT_EQ(chest->timeSecondOpening, 4);
}

TEST_F(VexoOpeningChestsTest, BadInputThrowsAndLeavesNoCell) {
  VexoOpeningChests list(&content.GetTransform(), ChestCellTemplate());
  EXPECT_THROW(list.AddElement(nullptr), std::invalid_argument);

  VexoOpeningChests noTemplate(&content.GetTransform(), nullptr);
  EXPECT_THROW(noTemplate.AddElement(Chest()), std::invalid_argument);
  VexoOpeningChests plain(&content.GetTransform(),
                          std::make_shared<engine::PrefabAsset>(engine::Prefab{"Plain", [](engine::GameObject&) {}}));
  EXPECT_THROW(plain.AddElement(Chest()), std::invalid_argument);
  VexoOpeningChests noIcon(&content.GetTransform(), std::make_shared<engine::PrefabAsset>(engine::Prefab{
                                                        "NoIcon", [](engine::GameObject& root) { root.AddComponent<VexoChestUI>(); }}));
  EXPECT_THROW(noIcon.AddElement(Chest()), engine::MissingReferenceError);
  EXPECT_EQ(content.GetTransform().ChildCount(), 0u);
  EXPECT_TRUE(list.Chests().empty() && noIcon.Chests().empty());

  // This cell was never given a chest, so a click has nothing to ask.
  auto& stray = engine::GameObject::Create("Stray").AddComponent<VexoChestUI>();
  EXPECT_THROW(stray.Click(), engine::MissingReferenceError);
}

TEST_F(VexoOpeningChestsTest, AFailureInsideThePassEndsTheLoopAsAnUnobservedFailure) {
  VexoOpeningChests list(&content.GetTransform(), ChestCellTemplate(false));
  list.AddElement(Chest(5));
  // Long enough for the first pass, which stores 4, fails on the unset timer and is logged once.
  Step(60);
  EXPECT_EQ(LogCapture().Count(engine::LogType::Exception), 1u) << LoggedProblems();
  EXPECT_EQ(list.Chests()[0]->timeSecondOpening, 4);  // stored before the cell's text failed
  // Two more passes would fit here; the value stays because the failure ended the loop.
  Step(120);
  EXPECT_EQ(list.Chests()[0]->timeSecondOpening, 4);  // no pass after that
}

TEST(VexoChest, TheTimeTextIsAConstantFormTimeSpanToTheMillisecond) {
  struct Case {
    float seconds;
    const char* text;
  };
  // 90061 is 86400 + 3600 + 60 + 1, hence one day and 01:01:01. Seconds are brought to whole
  // milliseconds, so 0.0004 vanishes and 0.0005 becomes 1 ms, and a fraction is printed with seven
  // digits or not at all.
  for (Case c : {Case{10, "00:00:10"}, Case{90061, "1.01:01:01"}, Case{0, "00:00:00"}, Case{1.5f, "00:00:01.5000000"},
                 Case{0.0004f, "00:00:00"}, Case{0.0005f, "00:00:00.0010000"}, Case{-5, "-00:00:05"},
                 Case{86400, "1.00:00:00"}, Case{3599.25f, "00:59:59.2500000"}}) {
    EXPECT_EQ(VexoChest::DateType(c.seconds), c.text) << c.seconds;
  }
  EXPECT_THROW(VexoChest::DateType(std::numeric_limits<float>::quiet_NaN()), std::invalid_argument);
  EXPECT_THROW(VexoChest::DateType(std::numeric_limits<float>::infinity()), std::overflow_error);
  EXPECT_THROW(VexoChest::DateType(1e30f), std::overflow_error);
}

TEST_F(VexoOpeningChestsTest, WritingTheTimeRefreshesALiveCellOnly) {
  VexoChest chest;
  chest.CountDown();  // no cell: nothing to refresh
  EXPECT_EQ(chest.TimeSecondOpening(), 9);
  auto& cell = engine::Instantiate(ChestCellTemplate()->prefab).GetComponent<VexoChestUI>()->GetGameObject();
  chest.SetTargetUI(cell.GetComponent<VexoChestUI>());
  // The setter rewrites the text at once, without any loop pass.
  chest.SetTimeSecondOpening(0.5f);
  EXPECT_EQ(Text(chest), "00:00:00.5000000");
  chest.SetTimeSecondOpening(0);
  EXPECT_EQ(Text(chest), "Open");
}

// ---- the test driver ----

TEST_F(VexoOpeningChestsTest, EachAKeyAddsARandomChestAndWithoutChestsNothing) {
  auto& driver = engine::GameObject::Create("Driver").AddComponent<VexoTestOpeningChest>();
  driver.content = &content.GetTransform();
  driver.prefab = ChestCellTemplate();
  input.KeyPress(3, engine::KeyCode::A);
  Step(5);
  ASSERT_NE(driver.chestTest, nullptr);
  EXPECT_TRUE(driver.chestTest->Chests().empty());

  driver.chests = {Chest(7), Chest(20)};
  // Frames count on from the five already run. The S press must add nothing, leaving two chests.
  input.KeyPress(7, engine::KeyCode::A).KeyPress(9, engine::KeyCode::A).KeyPress(11, engine::KeyCode::S);
  Step(10);
  ASSERT_EQ(driver.chestTest->Chests().size(), 2u);
  EXPECT_EQ(content.GetTransform().ChildCount(), 2u);
  // The pick is random, so either time is right; no pass has come yet in these 15 frames to lower
  // it.
  for (auto& chest : driver.chestTest->Chests())
    EXPECT_TRUE(chest->timeSecondOpening == 7 || chest->timeSecondOpening == 20);
  EXPECT_EQ(LoggedProblems(), "");
}

}  // namespace
}  // namespace vexo
