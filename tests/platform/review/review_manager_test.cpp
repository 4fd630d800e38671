/*
 * Drives review requests and launches through ReviewManager, moving frames by hand, and checks
 * both the returned operations and what the shared ReviewBackend noted down. A request yields a
 * review info, which the launch then takes; each answer arrives only after frames have passed.
 * Settings and scripted answers have to be given to the backend before the calls they are meant
 * for. The last tests read the same settings from JSON and check how bad values are reported.
 */
#include "platform/review/review_backend.hpp"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/assets/json_reader.hpp"
#include "tests/support/engine_fixture.hpp"

namespace platform {
namespace {

using Kind = ReviewBackend::CallKind;

// Gives the tests short access to the one backend that every ReviewManager here ends up calling.
// Calls and dialogs are counted from zero in each test, so the backend must be fresh when a test
// begins.
class ReviewServiceTest : public engine::testing::EngineFixture {
 protected:
  ReviewBackend& Service() { return ReviewBackend::Get(); }
};

TEST_F(ReviewServiceTest, RequestThenLaunchAnswerOnLaterFramesOnTheMainThread) {
  ReviewManager manager;
  auto request = manager.RequestReviewFlow();
  std::vector<std::string> seen;
  request->OnCompleted([&](engine::AsyncOperation&) { seen.push_back("request"); });
  EXPECT_FALSE(request->IsDone());  // never within the call
  Step(1);
  EXPECT_FALSE(request->IsDone());
  Step(1);  // two frames by default
  ASSERT_TRUE(request->IsDone());
  EXPECT_EQ(request->Error(), ReviewErrorCode::NoError);
  ASSERT_NE(request->GetResult(), nullptr);

  // The launch has a delay of its own, counted from this call, so two more frames are needed.
  auto launch = manager.LaunchReviewFlow(request->GetResult());
  Step(2);
  ASSERT_TRUE(launch->IsDone());
  EXPECT_EQ(launch->Error(), ReviewErrorCode::NoError);
  // Four frames have passed by now and the callback has still run just once.
  EXPECT_EQ(seen, std::vector<std::string>{"request"});
  EXPECT_EQ(Service().DialogsShown(), 1);

  ASSERT_EQ(Service().Calls().size(), 2u);
  EXPECT_EQ(Service().Calls()[0].kind, Kind::RequestReviewFlow);
  EXPECT_EQ(Service().Calls()[1].kind, Kind::LaunchReviewFlow);
  // The id ties the launch to the very info that the request handed out.
  EXPECT_EQ(Service().Calls()[1].infoId, request->GetResult()->Id());
  EXPECT_TRUE(Service().Calls()[1].answered);
}

TEST_F(ReviewServiceTest, ScriptedFailuresAnswerInOrderThenTheSettingsApply) {
  ReviewSettings settings;
  settings.launchError = static_cast<int>(ReviewErrorCode::ErrorLaunchingFlow);
  Service().Configure(settings);
  // A scripted answer serves one call. The first request takes this one and fails after one frame;
  // the second finds the script used up and falls back to the settings, which means two frames and
  // no error.
  Service().ScriptRequest({.delayFrames = 1, .error = static_cast<int>(ReviewErrorCode::PlayStoreNotFound)});
  ReviewManager manager;
  auto failed = manager.RequestReviewFlow();
  auto ok = manager.RequestReviewFlow();
  Step(1);
  ASSERT_TRUE(failed->IsDone());
  EXPECT_EQ(failed->Error(), ReviewErrorCode::PlayStoreNotFound);
  EXPECT_EQ(failed->GetResult(), nullptr);
  EXPECT_FALSE(ok->IsDone());
  Step(1);
  EXPECT_EQ(ok->Error(), ReviewErrorCode::NoError);

  auto launch = manager.LaunchReviewFlow(ok->GetResult());
  Step(2);
  EXPECT_EQ(launch->Error(), ReviewErrorCode::ErrorLaunchingFlow);
  EXPECT_EQ(Service().DialogsShown(), 0);
}

TEST_F(ReviewServiceTest, ALaunchNeedsAFreshReviewInfo) {
  ReviewManager manager;
  auto request = manager.RequestReviewFlow();
  Step(2);
  auto first = manager.LaunchReviewFlow(request->GetResult());
  // Launched again with no frame in between: an info is good for one launch, even when the first
  // has not answered yet.
  auto again = manager.LaunchReviewFlow(request->GetResult());
  auto none = manager.LaunchReviewFlow(nullptr);
  Step(2);
  EXPECT_EQ(first->Error(), ReviewErrorCode::NoError);
  EXPECT_EQ(again->Error(), ReviewErrorCode::ErrorLaunchingFlow);
  EXPECT_EQ(none->Error(), ReviewErrorCode::ErrorLaunchingFlow);
  EXPECT_EQ(Service().DialogsShown(), 1);
  // Failed launches count as calls too, so there are three calls but one dialog.
  EXPECT_EQ(Service().CallCount(Kind::LaunchReviewFlow), 3);
}

TEST_F(ReviewServiceTest, SettingsReadFromJsonAndCallsAndAnswersAreRecorded) {
  auto json = nlohmann::json::parse(R"({"requestDelayFrames": 3, "requestError": 2,
                                        "launchScript": [{"error": 3, "delayFrames": 0}]})");
  ReviewSettings settings;
  engine::JsonReader(json, "review.json").Read(settings);
  EXPECT_EQ(settings.requestDelayFrames, 3);
  ASSERT_EQ(settings.launchScript.size(), 1u);
  EXPECT_EQ(settings.launchScript[0].error, 3);
  settings.launchScript[0].error = 9;  // only code can give a code no store has

  Service().Configure(settings);
  ReviewManager manager;
  auto request = manager.RequestReviewFlow();
  // A null info would normally give ErrorLaunchingFlow, but the scripted code 9 comes out below,
  // so the script takes precedence.
  auto launch = manager.LaunchReviewFlow(nullptr);
  Step(1);  // a delay below one frame still answers on a later frame
  EXPECT_TRUE(launch->IsDone());
  EXPECT_EQ(ReviewErrorCodeName(launch->Error()), "9");  // an unknown code is named by its number
  // One frame has already passed, and two more make up the configured delay of three.
  Step(2);
  EXPECT_EQ(request->Error(), ReviewErrorCode::ErrorRequestingFlow);
  std::vector<nlohmann::json> answers;  // the calls come first, then each answer with its outcome
  for (const auto& entry : Service().Recording().Entries())
    if (entry["kind"] == "notification") answers.push_back(entry);
  // Two calls and two answers. The launch answered on the first frame and the request on the
  // third, so the request's answer is the second one.
  ASSERT_EQ(Service().Recording().Entries().size(), 4u);
  ASSERT_EQ(answers.size(), 2u);
  EXPECT_EQ(answers[1]["event"], "RequestReviewFlowCompleted");
  EXPECT_EQ(answers[1]["error"], "ErrorRequestingFlow");
}

// A mistyped setting, or an error code or delay outside what the store answers with, names its file and
// field.
TEST_F(ReviewServiceTest, AMistypedOrOutOfRangeSettingNamesItsFileAndField) {
  // Each case holds a single bad value and the path expected in the error; for a script entry the
  // path includes its index, as in launchScript[0].error.
  struct Case {
    const char* json;
    const char* field;
  } cases[] = {
      {R"({"requestScript": [{"error": "none"}]})", "requestScript[0].error"},
      {R"({"requestError": 7})", "requestError"},
      {R"({"launchError": -1})", "launchError"},
      {R"({"launchScript": [{"error": 4}]})", "launchScript[0].error"},
      {R"({"requestDelayFrames": -2})", "requestDelayFrames"},
  };
  for (const Case& c : cases) {
    ReviewSettings settings;
    try {
      // The text is valid JSON in every case, so the error has to come from Read. The parsed json
      // is a temporary that ends with this statement, so reading must finish within it.
      engine::JsonReader(nlohmann::json::parse(c.json), "assets/resources/Review.json").Read(settings);
      ADD_FAILURE() << "no error for " << c.json;
    } catch (const engine::AssetFormatError& e) {
      EXPECT_EQ(e.File(), "assets/resources/Review.json");
      EXPECT_EQ(e.Field(), c.field) << c.json;
    }
  }
}

}  // namespace
}  // namespace platform
