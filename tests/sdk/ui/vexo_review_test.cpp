#include "sdk/ui/vexo_review.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/app/application.hpp"
#include "tests/sdk/ui/ui_fixture.hpp"

namespace vexo {
namespace {

class VexoReviewTest : public testing::UiFixture {
 protected:
  void SetPlatform(engine::RuntimePlatform platform) {
    engine::ApplicationSettings s = engine::Application::Settings();
    s.platform = platform;
    s.identifier = "com.vexo.farm";
    engine::Application::Configure(s);
    engine::Application::ClearOpenedURLs();
  }
};

TEST_F(VexoReviewTest, GoodRatingsLeadToTheStorePageOfThePlatform) {
  using P = engine::RuntimePlatform;
  struct Case {
    P platform;
    int rating;
    std::vector<std::string> opened;
  };
  for (const Case& c : {
           Case{P::Android, 5, {"market://details?id=com.vexo.farm"}},
           Case{P::Android, 4, {"market://details?id=com.vexo.farm"}},
           Case{P::IPhonePlayer, 4, {"itms-apps://itunes.apple.com/app/id?action=write-review"}},
           Case{P::LinuxPlayer, 5, {}},
           Case{P::Android, 3, {}},  // the empty feedback link is refused by the link handler
           Case{P::Android, 0, {}},
           Case{P::Android, 6, {}},
       }) {
    SetPlatform(c.platform);
    VexoReview::ResultRating(c.rating);
    EXPECT_EQ(engine::Application::OpenedURLs(), c.opened) << engine::RuntimePlatformName(c.platform) << " " << c.rating;
  }
  EXPECT_EQ(LoggedProblems(), "");
}

TEST_F(VexoReviewTest, TheSettingsOpenTheReviewGroupAndPassTheRatingOn) {
  auto review = Group("Review", "Review", {Window("WindowReview")});
  auto settings = RegisterSettings({review});
  StartManagerWithWindows();
  SetPlatform(engine::RuntimePlatform::Android);

  settings->OpenReview();
  EXPECT_TRUE(review->isEnabledWindow);
  settings->ResultReview(5);
  EXPECT_EQ(engine::Application::OpenedURLs(), std::vector<std::string>{"market://details?id=com.vexo.farm"});
}

TEST_F(VexoReviewTest, WithoutAReviewGroupTheManagerReportsIt) {
  RegisterSettings({});
  StartManagerWithWindows();
  VexoReview::ShowReview();
  EXPECT_TRUE(LogCapture().Contains(engine::LogType::Error, "Окно Review не существует!"));
}

}  // namespace
}  // namespace vexo
