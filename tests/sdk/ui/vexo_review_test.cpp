/*
 * Follows a star rating to the store page: first by calling the rating function directly, then
 * through the settings object, then by touching the stock window loaded from its prefab. The
 * window tests register their groups before the manager starts and show the review after that.
 * Results are read from the list of opened links, the group's enabled flag and the captured log,
 * so the wanted platform has to be set before a rating is given.
 */
#include "sdk/ui/vexo_review.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/app/application.hpp"
#include "engine/input/input.hpp"
#include "engine/render/screen.hpp"
#include "engine/ui/rect_transform.hpp"
#include "sdk/ui/vexo_ui_window_review.hpp"
#include "tests/sdk/ui/ui_fixture.hpp"

namespace vexo {
namespace {

using VexoReviewTest = testing::UiFixture;

TEST_F(VexoReviewTest, GoodRatingsLeadToTheStorePageOfThePlatform) {
  using P = engine::RuntimePlatform;
  struct Case {
    P platform;
    int rating;
    std::vector<std::string> opened;
  };
  // Ratings 4 and 5 lead to the store on Android, 3 goes to the feedback link, and 0 and 6 lie
  // outside the scale and open nothing. A good rating on Linux opens nothing either.
  for (const Case& c : {
           Case{P::Android, 5, {"market://details?id=com.vexo.farm"}},
           Case{P::Android, 4, {"market://details?id=com.vexo.farm"}},
           Case{P::IPhonePlayer, 4, {"itms-apps://itunes.apple.com/app/id?action=write-review"}},
           Case{P::LinuxPlayer, 5, {}},
           Case{P::Android, 3, {}},  // the empty feedback link is refused by the link handler
           Case{P::Android, 0, {}},
           Case{P::Android, 6, {}},
       }) {
    testing::UseStorePlatform(c.platform);
    VexoReview::ResultRating(c.rating);
    // The whole list is compared, so a link left over from the case before would fail this one:
    // the two Android cases in a row each expect a single entry.
    EXPECT_EQ(engine::Application::OpenedURLs(), c.opened) << engine::RuntimePlatformName(c.platform) << " " << c.rating;
  }
  EXPECT_EQ(LoggedProblems(), "");
}

TEST_F(VexoReviewTest, TheSettingsOpenTheReviewGroupAndPassTheRatingOn) {
  auto review = Group("Review", "Review", {Window("WindowReview")});
  auto settings = RegisterSettings({review});
  StartManagerWithWindows();
  testing::UseStorePlatform(engine::RuntimePlatform::Android);

  settings->OpenReview();
  EXPECT_TRUE(review->isEnabledWindow);
  // The rating is handed over without touching a star, so this checks the forwarding alone.
  settings->ResultReview(5);
  EXPECT_EQ(engine::Application::OpenedURLs(), std::vector<std::string>{"market://details?id=com.vexo.farm"});
}

TEST_F(VexoReviewTest, TheStockWindowIsRatedAndClosedByTouch) {
  auto review = Group("Review", "Review", {std::make_shared<VexoUiWindow>()});
  review->windows[0]->name = "WindowReview";
  review->windows[0]->prefabWindow = engine::Resources::Load<engine::PrefabAsset>(kWindowReviewPrefabName);
  RegisterSettings({review});
  StartManagerWithWindows();
  testing::UseStorePlatform(engine::RuntimePlatform::Android);
  VexoReview::ShowReview();
  Step(1);
  // This has to be the instance on screen: the taps aim at its children, and the stars and the
  // active flag are read from it.
  engine::GameObject& window = *review->windows[0]->InitWindow();
  auto tap = [&](const char* path) {
    const engine::Vector2 p = *engine::UiScreenCenter(window.GetTransform().Find(path)->GetGameObject());
    // At frame F the press is queued for F+1 and the release for F+2; the three steps below play
    // both and leave one more frame for the reaction.
    input.At(engine::Time::FrameCount() + 1, engine::InputEvent::PointerDown({p.x, p.y}))
        .At(engine::Time::FrameCount() + 2, engine::InputEvent::PointerUp({p.x, p.y}));
    Step(3);
  };
  auto lit = [&] {
    int n = 0;
    for (const auto& star : window.GetComponent<VexoUiWindowReview>()->stars)
      n += star->GetSprite() == window.GetComponent<VexoUiWindowReview>()->starEnabled ? 1 : 0;
    return n;
  };

  // The third star: three lit, and the request for the (empty) feedback link is made and refused.
  tap("Panel/Stars/Star3");
  EXPECT_EQ(lit(), 3);
  EXPECT_TRUE(LogCapture().Contains(engine::LogType::Warning, "Application.OpenURL refused \"\""));
  EXPECT_TRUE(engine::Application::OpenedURLs().empty());
  tap("Panel/Stars/Star5");
  EXPECT_EQ(lit(), 5);
  // One entry after two taps: the third star added no link, and the fifth was rated once.
  EXPECT_EQ(engine::Application::OpenedURLs(), std::vector<std::string>{"market://details?id=com.vexo.farm"});
  // The stars stand in a row, left to right.
  const float x1 = engine::UiScreenCenter(window.GetTransform().Find("Panel/Stars/Star1")->GetGameObject())->x;
  const float x2 = engine::UiScreenCenter(window.GetTransform().Find("Panel/Stars/Star2")->GetGameObject())->x;
  EXPECT_NEAR(x2 - x1, 170, 0.01f);

  tap("Panel/ButtonClose");
  EXPECT_FALSE(review->isEnabledWindow);
  EXPECT_FALSE(window.ActiveSelf());
}

TEST_F(VexoReviewTest, TheStockWindowsPanelFitsALandscapeScreenAndItsBackdropCoversIt) {
  // The canvas is designed for 1080 x 1920, so this wide screen shows which side the scale
  // follows.
  engine::Screen::SetResolution(1920, 1080);
  auto review = Group("Review", "Review", {std::make_shared<VexoUiWindow>()});
  review->windows[0]->name = "WindowReview";
  review->windows[0]->prefabWindow = engine::Resources::Load<engine::PrefabAsset>(kWindowReviewPrefabName);
  RegisterSettings({review});
  StartManagerWithWindows();
  VexoReview::ShowReview();
  Step(1);
  engine::GameObject& window = *review->windows[0]->InitWindow();
  auto rect = [](engine::GameObject& go) { return go.GetComponent<engine::RectTransform>()->ScreenRectNow(); };
  const engine::ScreenRect backdrop = rect(window);
  EXPECT_NEAR(backdrop.width, 1920, 0.01f);
  EXPECT_NEAR(backdrop.height, 1080, 0.01f);
  const engine::ScreenRect panel = rect(window.GetTransform().Find("Panel")->GetGameObject());
  // By height the scale is 1080 / 1920 = 0.5625 and the panel is 360 px high. By width it would be
  // about 1138 px, more than the screen's 1080.
  EXPECT_NEAR(panel.height, 640 * 1080.0f / 1920, 0.01f);  // scaled by height
  EXPECT_NEAR(panel.y + panel.height / 2, 540, 0.01f);
  // The resolution outlives the test body, so it is put back for the tests that follow.
  engine::Screen::Reset();
}

TEST_F(VexoReviewTest, WithoutAReviewGroupTheManagerReportsIt) {
  // The manager runs but knows no group, so the request has to end in a logged error and not in an
  // exception.
  RegisterSettings({});
  StartManagerWithWindows();
  VexoReview::ShowReview();
  EXPECT_TRUE(LogCapture().Contains(engine::LogType::Error, "Окно Review не существует!"));
}

}  // namespace
}  // namespace vexo
