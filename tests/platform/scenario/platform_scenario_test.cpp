// Scenario and remote-configuration files: each named answer reaches its backend for the run, and a
// file that does not fit is refused whole, naming the file and the field.
#include "platform/scenario/platform_scenario.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "engine/assets/asset.hpp"
#include "platform/ads/iron_source_backend.hpp"
#include "platform/recording/run_overrides.hpp"
#include "platform/review/review_backend.hpp"
#include "platform/services/authentication_backend.hpp"
#include "platform/services/online_services.hpp"
#include "platform/services/remote_config_backend.hpp"
#include "tests/support/engine_fixture.hpp"

namespace platform {
namespace {

// Loading a scenario leaves its entries in RunOverrides, which belongs to no single fixture
// object. Clearing them in the destructor, which runs even when a fatal assertion ends a test
// early, keeps one test's answers out of the next.
class PlatformScenarioTest : public engine::testing::EngineFixture {
 protected:
  ~PlatformScenarioTest() override { RunOverrides::Clear(); }
  std::filesystem::path Write(const std::string& name, const std::string& text) {
    auto path = DataFolder() / name;
    // The stream is a temporary, so it is flushed and closed at the end of this statement and the
    // loader reads the full text. Opening truncates, which lets a test reuse one file name.
    std::ofstream(path) << text;
    return path;
  }
};

TEST_F(PlatformScenarioTest, SignInFailsNoRewardedVideoForThirtySecondsAndTheReviewErrors) {
  LoadPlatformScenario(Write("scenario.json", R"({
    "description": "sign-in fails, no rewarded video for 30 s, the store review errors",
    "onlineservices": {"delayFrames": 0},
    "authentication": {"fail": true, "failMessage": "scripted refusal"},
    "ironsource": {"appKey": "k", "loadDelayFrames": 0, "rewardedVideoUnavailableSeconds": 30},
    "review": {"requestError": 2}})"));

  auto start = OnlineServices::Get().InitializeAsync();
  Step();
  ASSERT_FALSE(start->Failed());
  auto signIn = AuthenticationService::Get().SignInAnonymouslyAsync();
  // The scenario sets no delay for authentication, so the refusal comes after the default one;
  // three frames must be enough for it.
  Step(3);
  ASSERT_TRUE(signIn->Failed());
  EXPECT_FALSE(AuthenticationService::Get().IsSignedIn());
  EXPECT_EQ(AuthenticationBackend::Get().Recording().EntriesOf("SignInFailed").at(0)["message"], "scripted refusal");

  auto& ads = IronSourceBackend::Get();
  ads.IsRewardedVideoAvailable();  // the SDK starts and loads a rewarded video itself
  // The two steps straddle the 30 second window: at 29.5 s there is still no video, at 30.5 s
  // there is one.
  StepSeconds(29.5);
  EXPECT_FALSE(ads.IsRewardedVideoAvailable());
  StepSeconds(1);
  EXPECT_TRUE(ads.IsRewardedVideoAvailable());

  auto request = ReviewService::Get().RequestReviewFlow();
  Step(3);
  EXPECT_EQ(request->Error(), ReviewErrorCode::ErrorRequestingFlow);
}

TEST_F(PlatformScenarioTest, AFileThatDoesNotFitNamesFileAndFieldAndNothingIsApplied) {
  // The field is empty when the fault concerns the document as a whole: a root that is an array,
  // text that breaks off, or 1e999, which the JSON parser itself rejects before any field can be
  // checked.
  struct Case {
    std::string text;
    std::string field;    // AssetFormatError::Field()
    std::string problem;  // a piece of the message
  } cases[] = {
      {R"({"authentication": {"fail": "yes"}})", "authentication.fail", "expected bool"},
      {R"({"review": {"requestError": 2}, "ironsource": {"loadDelayFrames": -3}})", "ironsource.loadDelayFrames", "0 or more"},
      {R"({"ironsource": {"rewardedVideoUnavailableSeconds": -1}})", "ironsource.rewardedVideoUnavailableSeconds", "0 or more"},
      {R"({"signin": {"fail": true}})", "signin", "unknown section"},
      {R"({"review": [1]})", "review", "expected object"},
      {R"({"remoteconfig": {"values": 3}})", "remoteconfig.values", "expected object"},
      {R"([1])", "", "expected object"},
      {R"({"review": )", "", "parse error"},
      {R"({"ironsource": {"loadDelayFrames": 1e999}})", "", "number overflow"},
  };
  for (const auto& c : cases) {
    const auto path = Write("bad.json", c.text);
    try {
      LoadPlatformScenario(path);
      // Getting here means the file was accepted. ADD_FAILURE does not leave the test, so the
      // remaining cases still run.
      ADD_FAILURE() << "accepted: " << c.text;
    } catch (const engine::AssetFormatError& e) {
      EXPECT_EQ(e.File(), path.string());
      EXPECT_EQ(e.Field(), c.field) << c.text;
      EXPECT_NE(std::string(e.what()).find(c.problem), std::string::npos) << e.what();
    }
    // In the second case the review section is sound and only ironsource is wrong, so this catches
    // a load that applies the good section anyway.
    EXPECT_EQ(RunOverrides::Find("review"), nullptr) << c.text;
  }
  EXPECT_THROW(LoadPlatformScenario(DataFolder() / "missing.json"), engine::AssetFormatError);
}

TEST_F(PlatformScenarioTest, ARemoteConfigurationFileMustBeAnObjectOfValues) {
  const auto bad = Write("remote.json", R"(["CooldownAdsShow", 10])");
  try {
    LoadRemoteConfigFile(bad);
    FAIL();
  } catch (const engine::AssetFormatError& e) {
    EXPECT_EQ(e.File(), bad.string());
    EXPECT_NE(std::string(e.what()).find("expected object"), std::string::npos) << e.what();
  }
  // The brackets balance, so this is well-formed JSON; 100,000 nested levels must end in the usual
  // exception and not in an exhausted stack.
  const std::string deep = R"({"v": )" + std::string(100000, '[') + std::string(100000, ']') + "}";
  EXPECT_THROW(LoadRemoteConfigFile(Write("deep.json", deep)), engine::AssetFormatError);
  // Neither refusal may leave values behind, so the entry found further down can only come from
  // the good file.
  EXPECT_EQ(RunOverrides::Find(kRemoteConfigValuesSource), nullptr);

  LoadRemoteConfigFile(Write("remote.json", R"({"CooldownAdsShow": 10})"));
  ASSERT_NE(RunOverrides::Find(kRemoteConfigValuesSource), nullptr);
  EXPECT_EQ(RunOverrides::Find(kRemoteConfigValuesSource)->value["CooldownAdsShow"], 10);
}

}  // namespace
}  // namespace platform
