/*
 * Drives the store review, the Android back key, the mobile registration and an iOS singleton
 * through the engine fixture. A review test sets up a fake store, starts a review and steps frames
 * while the request and then the launch complete; the StoreReview flag in the save file records
 * success and stops later attempts. The exit tests inject keys, step and read whether a quit was
 * requested. Store scripts and application settings are static, so tests that loop over rows set
 * them again for each row.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/app/application.hpp"
#include "engine/input/input.hpp"
#include "platform/review/review_backend.hpp"
#include "platform/savefile/save_file.hpp"
#include "sdk/boot/vexo_loader.hpp"
#include "sdk/engage/vexo_android_exit.hpp"
#include "sdk/engage/vexo_app_review_google_play.hpp"
#include "sdk/engage/vexo_ios14.hpp"
#include "sdk/engage/vexo_mobile.hpp"
#include "tests/support/engine_fixture.hpp"

namespace vexo {
namespace {

using engine::LogType;
using platform::ReviewErrorCode;
using Kind = platform::ReviewBackend::CallKind;

class StoreReviewTest : public engine::testing::EngineFixture {
 protected:
  platform::ReviewBackend& Store() { return platform::ReviewBackend::Get(); }
  // The default is false, so this turns true only once a launch has saved its success.
  bool Done() { return platform::SaveFile::Load("StoreReview", false); }
  int Requests() { return Store().CallCount(Kind::RequestReviewFlow); }
  // One level start from level 3 on: Review(), then time for both steps.
  void LevelStart() {
    VexoAppReviewGooglePlay::Instance()->Review();
    // Enough frames for request and launch together: the first test below finds a review finished
    // after five.
    Step(6);
  }
};

TEST_F(StoreReviewTest, ALaunchWithoutErrorIsDoneForGood) {
  VexoAppReviewGooglePlay::Instance()->Review();
  EXPECT_EQ(Requests(), 1);  // the request goes out at once
  Step(2);
  // The request has been answered by now but the launch has not ended, and the flag is saved only
  // after the launch.
  EXPECT_FALSE(Done());
  EXPECT_NE(VexoAppReviewGooglePlay::Instance()->PlayReviewInfo(), nullptr);  // held for the launch
  Step(3);
  EXPECT_TRUE(Done());
  EXPECT_EQ(VexoAppReviewGooglePlay::Instance()->PlayReviewInfo(), nullptr);
  EXPECT_EQ(Store().DialogsShown(), 1);

  LevelStart();
  LevelStart();
  EXPECT_EQ(Requests(), 1);
  EXPECT_EQ(LogCapture().Count(LogType::Error), 0u) << LoggedProblems();
}

TEST_F(StoreReviewTest, AnEarlierSuccessMeansNoRequest) {
  platform::SaveFile::Save("StoreReview", true);
  LevelStart();
  EXPECT_EQ(Requests(), 0);
}

TEST_F(StoreReviewTest, AFailedStepLogsItsCodeSavesNothingAndTheNextLevelTriesAgain) {
  struct Row {
    const char* name;
    ReviewErrorCode request, launch;
    const char* line;
    // A failed request never reaches the launch, so it counts 0; a launch that fails has still
    // been called once.
    int launches;
  };
  const std::vector<Row> rows = {
      {"no store", ReviewErrorCode::PlayStoreNotFound, ReviewErrorCode::NoError, "VexoReview: PlayStoreNotFound", 0},
      {"request", ReviewErrorCode::ErrorRequestingFlow, ReviewErrorCode::NoError, "VexoReview: ErrorRequestingFlow", 0},
      {"launch", ReviewErrorCode::NoError, ReviewErrorCode::ErrorLaunchingFlow, "VexoReview: ErrorLaunchingFlow", 1},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    platform::SaveFile::DeleteAll();
    LogCapture().Clear();
    Store().Configure({});  // no scripts left from the row before
    // Compared as a difference below, so launches from earlier rows do not matter.
    const int launchesBefore = Store().CallCount(Kind::LaunchReviewFlow);
    // Both steps are scripted in each row, though a failing request leaves the launch script
    // unused. The second Configure call drops such leftovers, so the next level start meets a
    // store without errors.
    Store().ScriptRequest({.error = static_cast<int>(row.request)});
    Store().ScriptLaunch({.error = static_cast<int>(row.launch)});
    LevelStart();  // level 3
    EXPECT_EQ(LogCapture().Messages(LogType::Error), std::vector<std::string>{row.line});
    EXPECT_EQ(Store().CallCount(Kind::LaunchReviewFlow) - launchesBefore, row.launches);
    EXPECT_FALSE(Done());
    EXPECT_EQ(VexoAppReviewGooglePlay::Instance()->PlayReviewInfo(), nullptr);

    Store().Configure({});
    LevelStart();  // level 4: the dialog
    EXPECT_TRUE(Done());
    const int requests = Requests();
    LevelStart();  // level 5: never again
    EXPECT_EQ(Requests(), requests);
    // Still the one line from the scripted failure; the two later level starts added none.
    EXPECT_EQ(LogCapture().Count(LogType::Error), 1u);
  }
}

// The second call arrives one frame into the first and is dropped, not queued: even after both
// steps have finished there is one request and one dialog.
TEST_F(StoreReviewTest, ASecondReviewWhileOneRunsStartsNothing) {
  auto* review = VexoAppReviewGooglePlay::Instance();
  review->Review();
  Step(1);
  review->Review();
  EXPECT_TRUE(review->IsReviewing());
  Step(6);
  EXPECT_EQ(Requests(), 1);
  EXPECT_EQ(Store().DialogsShown(), 1);
  EXPECT_FALSE(review->IsReviewing());
}

TEST_F(StoreReviewTest, TheSingletonIsMadeOnceAndSurvivesSceneLoads) {
  Scenes().SetBuildList({{"A", "Assets/Scenes/A.scene", [](engine::Scene) {}},
                         {"B", "Assets/Scenes/B.scene", [](engine::Scene) {}}});
  Scenes().LoadSceneNow(0);
  auto* review = VexoAppReviewGooglePlay::Instance();
  ASSERT_NE(review, nullptr);
  EXPECT_EQ(review->GetGameObject().Name(), "[SINGLETON]vexo::VexoAppReviewGooglePlay");
  // The second scene replaces the first. An unchanged pointer and a successful search by type show
  // that the same object lived on and was not made anew.
  Scenes().LoadSceneNow(1);
  Step(1);
  EXPECT_EQ(VexoAppReviewGooglePlay::Instance(), review);
  EXPECT_EQ(engine::FindFirstObjectOfType<VexoAppReviewGooglePlay>(), review);
}

// Android exit, per platform.
class AndroidExitTest : public engine::testing::EngineFixture {
 protected:
  // Starts from the current settings so that only the platform changes, and clears an earlier quit
  // request that would otherwise carry over into the next check.
  void UsePlatform(engine::RuntimePlatform platform) {
    engine::ApplicationSettings settings = engine::Application::Settings();
    settings.platform = platform;
    engine::Application::Configure(settings);
    engine::Application::ResetQuit();
  }
};

TEST_F(AndroidExitTest, TheBackKeyQuitsOnAndroidOnly) {
  engine::GameObject::Create("Exit").AddComponent<VexoAndroidExit>();
  const std::vector<std::pair<engine::RuntimePlatform, bool>> rows = {
      {engine::RuntimePlatform::Android, true},        {engine::RuntimePlatform::IPhonePlayer, false},
      {engine::RuntimePlatform::LinuxEditor, false},   {engine::RuntimePlatform::WindowsEditor, false},
      {engine::RuntimePlatform::LinuxPlayer, false},
  };
  // The component is made once and the platform changes under it, so it has to read the platform
  // after its creation for the rows to differ.
  for (const auto& [platform, quits] : rows) {
    SCOPED_TRACE(engine::RuntimePlatformName(platform));
    UsePlatform(platform);
    Step(1);
    EXPECT_FALSE(engine::Application::QuitRequested());  // no key, no quit
    engine::Input::InjectKeyDown(engine::KeyCode::Escape);
    Step(1);
    EXPECT_EQ(engine::Application::QuitRequested(), quits);
    // Released and stepped, so that the next row's press counts as a new key down and not as a
    // held key.
    engine::Input::InjectKeyUp(engine::KeyCode::Escape);
    Step(1);
    engine::Application::ResetQuit();
    engine::Input::InjectKeyDown(engine::KeyCode::Space);  // another key
    Step(1);
    EXPECT_FALSE(engine::Application::QuitRequested());
    engine::Input::InjectKeyUp(engine::KeyCode::Space);
  }
}

TEST_F(AndroidExitTest, HeldDownTheKeyQuitsOnlyInTheFrameItWentDown) {
  UsePlatform(engine::RuntimePlatform::Android);
  engine::Input::InjectKeyDown(engine::KeyCode::Escape);
  // This frame uses up the key down before the component exists. The three frames later on see
  // only a held key, which must not quit.
  Step(1);
  engine::GameObject::Create("Exit").AddComponent<VexoAndroidExit>();  // comes while the key is held
  Step(3);
  EXPECT_FALSE(engine::Application::QuitRequested());
}

TEST(VexoMobile, RegistrationAppendsOneSilentFirstPriorityAction) {
  // The list is static and may already hold entries from elsewhere, so only the growth by one is
  // checked.
  const size_t before = VexoLoader::SystemsInitializeFuncListFirstPriority->size();
  auto capture = std::make_shared<engine::CaptureSink>();
  // The capture is the only sink while the registration and its action run, so an empty entry list
  // means that neither logged anything.
  engine::Log::SetSinks({capture});
  VexoMobile::SubsystemRegistration();
  ASSERT_EQ(VexoLoader::SystemsInitializeFuncListFirstPriority->size(), before + 1);
  VexoLoader::SystemsInitializeFuncListFirstPriority->back()();
  EXPECT_TRUE(capture->Entries().empty());
  engine::Log::ResetSinks();
}

TEST(VexoIos14, IsAnSdkSingletonWithNothingOfItsOwn) {
  static_assert(std::is_base_of_v<VexoSingleton<VexoIos14>, VexoIos14>);
  // Checked while compiling: equal sizes mean that the class has no field that would make it
  // larger than its base.
  static_assert(sizeof(VexoIos14) == sizeof(VexoSingleton<VexoIos14>));
}

}  // namespace
}  // namespace vexo
