/*
 * Exercises small UI components one at a time: the star window, the on/off pair, the canvas group
 * that shows and hides, and the frame rate display. Each test builds its objects in code, wires
 * the fields a prefab would fill and reads the state back. The frame rate tests depend on the
 * fixture's frame time, 0.02 s unless changed, and on running long enough for whole measuring
 * windows to close.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/app/application.hpp"
#include "engine/ui/canvas_group.hpp"
#include "sdk/ui/vexo_fps.hpp"
#include "sdk/ui/vexo_on_off_ui.hpp"
#include "sdk/ui/vexo_show_hide_canvas_group.hpp"
#include "sdk/ui/vexo_ui_window_review.hpp"
#include "tests/sdk/ui/ui_fixture.hpp"
#include "tests/support/engine_fixture.hpp"

namespace vexo {
namespace {

class VexoSmallUiTest : public engine::testing::EngineFixture {
 protected:
  VexoUiWindowReview& MakeReview() {
    auto& go = engine::GameObject::Create("WindowReview");
    // Switched off before the component is added, so the window isn't activated during setup; a
    // test does that when it wants the reset that comes with it.
    go.SetActive(false);
    auto& review = go.AddComponent<VexoUiWindowReview>();
    review.starEnabled = lit;
    review.starDisable = unlit;
    // The stars are loose objects, not children of the window: they are reached through this list,
    // in order from the first star to the fifth.
    for (int i = 0; i < 5; ++i) review.stars.emplace_back(&engine::GameObject::Create("Star").AddComponent<engine::Image>());
    return review;
  }
  static int Lit(const VexoUiWindowReview& review) {
    int n = 0;
    for (const auto& star : review.stars) n += star->GetSprite() == review.starEnabled ? 1 : 0;
    return n;
  }
  std::shared_ptr<engine::Sprite> lit = std::make_shared<engine::Sprite>("StarOn");
  std::shared_ptr<engine::Sprite> unlit = std::make_shared<engine::Sprite>("StarOff");
};

TEST_F(VexoSmallUiTest, AStarTapLightsStarsUpToItAndActsOnTheRating) {
  using P = engine::RuntimePlatform;
  struct Case {
    P platform;
    int stars;
    std::vector<std::string> opened;
  };
  VexoUiWindowReview& review = MakeReview();
  // The ratings go up and then down: from 5 to 1 four stars have to go out again, which lighting
  // alone would miss.
  for (const Case& c : {Case{P::Android, 3, {}},  // the empty feedback link is refused
                        Case{P::Android, 5, {"market://details?id=com.vexo.farm"}},
                        Case{P::LinuxPlayer, 5, {}}, Case{P::Android, 1, {}}}) {
    SCOPED_TRACE(c.stars);
    testing::UseStorePlatform(c.platform);
    review.ShowEnabledStar(c.stars);
    EXPECT_EQ(Lit(review), c.stars);
    EXPECT_EQ(engine::Application::OpenedURLs(), c.opened);
  }
  // Showing the window again lights no star and leads nowhere.
  testing::UseStorePlatform(P::Android);
  // One star is still lit from the last case, so a count of 0 shows that activation clears the
  // stars.
  review.GetGameObject().SetActive(true);
  EXPECT_EQ(Lit(review), 0);
  EXPECT_EQ(review.stars[0]->GetSprite(), unlit);
  EXPECT_TRUE(engine::Application::OpenedURLs().empty());
}

TEST_F(VexoSmallUiTest, OnOffShowsExactlyOneOfTheTwo) {
  auto& ui = engine::GameObject::Create("OnOff").AddComponent<VexoOnOffUi>();
  ui.on = &engine::GameObject::Create("On");
  ui.off = &engine::GameObject::Create("Off");
  // The repeated true shows that the value is set and not toggled.
  for (bool isOn : {false, true, true}) {
    ui.OnOff(isOn);
    EXPECT_EQ(ui.on->ActiveSelf(), isOn);
    EXPECT_EQ(ui.off->ActiveSelf(), !isOn);
  }
}

TEST_F(VexoSmallUiTest, ShowAndHideActAtOnceAndReturnTheSpeedOnlyForARealChange) {
  auto& go = engine::GameObject::Create("Panel");
  // The group has to be there before the next component, which looks for it and hides it as soon
  // as it is added.
  auto& group = go.AddComponent<engine::CanvasGroup>();  // shown by default: the component hides it
  auto& panel = go.AddComponent<VexoShowHideCanvasGroup>();
  EXPECT_TRUE(LogCapture().Contains(engine::LogType::Info, VexoShowHideCanvasGroup::kCreatedLine));
  // All three are checked because a group that is merely transparent could still take touches.
  auto hidden = [&] { return group.Alpha() == 0 && !group.Interactable() && !group.BlocksRaycasts(); };
  auto shown = [&] { return group.Alpha() == 1 && group.Interactable() && group.BlocksRaycasts(); };
  EXPECT_TRUE(hidden());

  // Differs from the show speed of 250, which the test leaves as it is, so the two can't be mixed
  // up in the results.
  panel.hideSpeed = 120;
  // Already hidden, so nothing changes and the result is 0, whichever argument is passed.
  EXPECT_EQ(panel.Hide(true), 0);
  EXPECT_TRUE(hidden());
  EXPECT_EQ(panel.Hide(false), 0);
  EXPECT_EQ(panel.Show(false), 250);
  EXPECT_TRUE(shown());
  EXPECT_EQ(panel.Show(false), 0);
  EXPECT_EQ(panel.Show(true), 0);
  EXPECT_TRUE(shown());
  EXPECT_EQ(panel.Hide(false), 120);
  EXPECT_TRUE(hidden());
  EXPECT_FALSE(panel.IsShown());
}

TEST_F(VexoSmallUiTest, WithoutACanvasGroupTheAccessFailsLoudly) {
  auto& panel = engine::GameObject::Create("Panel").AddComponent<VexoShowHideCanvasGroup>();
  EXPECT_TRUE(LogCapture().Contains(engine::LogType::Exception, ""));
  // The failure on adding was caught and logged; a direct call throws to its caller.
  EXPECT_THROW(panel.Show(true), engine::MissingReferenceError);
}

TEST_F(VexoSmallUiTest, FpsShowsZeroThenAMinimumOfZeroThenTheSteadyRate) {
  auto& fps = engine::GameObject::Create("Fps").AddComponent<VexoFps>();
  struct Expect {
    int frames;  // after this many frames (dt 0.02: 50 a second)
    const char* label;
  };
  int stepped = 0;
  // A window's minimum starts from the maximum of the window before. The first starts from 0, so
  // it reports min(0, 50) = 0 by frame 53; the second starts from 50 and reports 50 by frame 104.
  for (const Expect& e : {Expect{1, "AVG:0; MIN:0; MAX:0"}, Expect{50, "AVG:0; MIN:0; MAX:0"},
                          Expect{53, "AVG:50; MIN:0; MAX:50"}, Expect{100, "AVG:50; MIN:0; MAX:50"},
                          Expect{104, "AVG:50; MIN:50; MAX:50"}, Expect{500, "AVG:50; MIN:50; MAX:50"}}) {
    // The table counts frames from the start, so the difference is stepped: 49 frames from 1 to
    // 50.
    Step(e.frames - stepped);
    stepped = e.frames;
    EXPECT_EQ(fps.Label().text, e.label) << "after " << e.frames << " frames";
  }
  VexoFpsLabel label = fps.Label();
  EXPECT_EQ(label.x, 5);
  EXPECT_EQ(label.y, 40);
  EXPECT_EQ(label.width, 100);
  EXPECT_EQ(label.height, 25);
  EXPECT_EQ(label.fontSize, 20);
}

TEST_F(VexoSmallUiTest, FpsFollowsASlowerRateAndStandsStillAtTimeScaleZero) {
  auto& fps = engine::GameObject::Create("Fps").AddComponent<VexoFps>();
  // Three seconds outlast the first window, whose minimum is 0, and the second, which brings it to
  // 50.
  StepSeconds(3);
  EXPECT_EQ(fps.Label().text, "AVG:50; MIN:50; MAX:50");
  dt = 0.04f;  // 25 frames a second: the smoothed time settles within a few frames
  StepSeconds(3);
  EXPECT_EQ(fps.AvgFramerate(), 25);
  EXPECT_EQ(fps.MaxFramerateLast(), 25);
  EXPECT_EQ(fps.MinFramerateLast(), 25);

  // With time stopped the label must keep its last values, neither falling to 0 nor logging a
  // problem.
  engine::Time::SetTimeScale(0);
  StepSeconds(2);
  EXPECT_EQ(fps.Label().text, "AVG:25; MIN:25; MAX:25");
  EXPECT_EQ(LoggedProblems(), "");
}

TEST_F(VexoSmallUiTest, TheMinimumOfAWindowInWhichTheRateFallsIsItsLowestRate) {
  auto& fps = engine::GameObject::Create("Fps").AddComponent<VexoFps>();
  StepSeconds(3);  // steady at 50: every window's minimum starts at the maximum before it, 50
  ASSERT_EQ(fps.MinFramerateLast(), 50);
  dt = 0.04f;  // the rate falls towards 25
  std::vector<float> minimums{50};
  // 150 frames of 0.04 s are 6 seconds, enough for several windows to close. Just the changes are
  // kept, so equal results in a row count once.
  for (int frame = 0; frame < 150; ++frame) {
    Step();
    if (fps.MinFramerateLast() != minimums.back()) minimums.push_back(fps.MinFramerateLast());
  }
  // The window in which the rate fell reports a minimum under its 50 and under its average; the
  // windows after it go down to the new rate.
  ASSERT_GE(minimums.size(), 2u);
  EXPECT_LT(minimums[1], 50);
  EXPECT_EQ(minimums.back(), 25);
  // Each new minimum must be lower than the last: the fall towards 25 may not be broken by a rise.
  for (size_t i = 1; i < minimums.size(); ++i) EXPECT_LT(minimums[i], minimums[i - 1]);
}

TEST_F(VexoSmallUiTest, TheFpsConsoleTemplateCarriesTheDisplay) {
  engine::Prefab prefab = VexoFpsConsolePrefab();
  EXPECT_EQ(prefab.name, "[Vexo] FpsConsole");
  // Instantiating runs the template, so the check is on a real object and not on the description.
  EXPECT_NE(engine::Instantiate(prefab).GetComponent<VexoFps>(), nullptr);
}

}  // namespace
}  // namespace vexo
