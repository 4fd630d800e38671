/*
 * Drives the Facebook SDK's local backend through its static front, FacebookSdk, and checks what
 * the backend recorded. A test normally hands settings to Backend().Configure, starts the SDK with
 * InitWithSettings, steps frames until the start delay has passed, and then reads the outcome and
 * arguments of each call. Tests of the settings asset skip Configure and write a JSON file to the
 * data folder instead. Calls made before the start completes are refused, so the order of
 * configure, init and step matters.
 */
#include "platform/facebook/facebook_sdk.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "engine/assets/resources.hpp"
#include "tests/support/engine_fixture.hpp"

namespace platform {
namespace {

// Both credentials are distinctive texts, so finding one in a log line or record can only mean
// that it leaked, not that a common word matched.
constexpr const char* kAppId = "app-id-31337";
constexpr const char* kClientToken = "client-token-77aa";

class FacebookSdkTest : public engine::testing::EngineFixture {
 protected:
  // Resources start empty and rooted in the test's own data folder, so a FacebookSettings.json is
  // found there only if the test has written it.
  FacebookSdkTest() {
    engine::Resources::Reset();
    engine::Resources::SetRoot(DataFolder());
  }
  ~FacebookSdkTest() override { engine::Resources::Reset(); }

  static FacebookSettings Settings(int startDelayFrames = 0) {
    FacebookSettings s;
    s.appId = kAppId;
    s.clientToken = kClientToken;
    s.startDelayFrames = startDelayFrames;
    return s;
  }
  static FacebookBackend& Backend() { return FacebookBackend::Get(); }
  // Init with the SDK's settings, as the provider starts it.
  static void InitWithSettings(std::function<void()> onComplete) {
    // Needs settings from an earlier Configure or from the asset; with neither, Settings() throws
    // before Init is reached.
    const FacebookSettings& s = FacebookSdk::Settings();
    FacebookSdk::Init(s.appId, s.clientToken, s.cookie, s.logging, s.status, s.xfbml, s.frictionlessRequests,
                      std::nullopt, "en_US", [](bool) {}, std::move(onComplete));
  }
};

TEST_F(FacebookSdkTest, TheStartCompletesOnTheMainThreadAfterItsDelayThenCallsBack) {
  // With a delay of 2 the start completes in the second step after Init: still pending after one,
  // done after two.
  Backend().Configure(Settings(2));
  int completed = 0;
  InitWithSettings([&] {
    ++completed;
    EXPECT_TRUE(FacebookSdk::IsInitialized()) << "started before the callback runs";
  });
  EXPECT_FALSE(FacebookSdk::IsInitialized());
  Step(1);
  EXPECT_EQ(completed, 0);
  Step(1);
  EXPECT_EQ(completed, 1);
  EXPECT_TRUE(FacebookSdk::IsInitialized());
  Step(3);
  EXPECT_EQ(completed, 1);

  const auto init = Backend().CallsOf("Init").at(0);
  EXPECT_EQ(init.outcome, "starting");
  EXPECT_EQ(init.args.at("appId"), "***");
  EXPECT_EQ(init.args.at("clientToken"), "***");
  EXPECT_EQ(init.args.at("locale"), "en_US");
  // A std::nullopt argument is recorded as a null member, not left out.
  EXPECT_TRUE(init.args.at("authResponse").is_null());
  EXPECT_EQ(init.args.at("cookie"), true);
  EXPECT_EQ(init.args.at("xfbml"), false);
  EXPECT_EQ(Backend().CallsOf("InitComplete").size(), 1u);
  std::vector<std::string> lines;
  for (const auto& entry : Backend().Recording().Entries()) lines.push_back(entry.dump());
  // Recorded entries and captured log messages are joined into one text, so a single search per
  // credential covers both.
  std::string everything;
  for (const auto& l : lines) everything += l;
  for (const auto& e : LogCapture().Entries()) everything += e.message;
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_NE(lines[1].find("\"event\":\"InitComplete\""), std::string::npos);
  EXPECT_NE(lines[1].find("\"kind\":\"notification\""), std::string::npos);
  EXPECT_EQ(everything.find(kAppId), std::string::npos);
  EXPECT_EQ(everything.find(kClientToken), std::string::npos);

  // The second Init neither throws nor runs its callback: `completed` stays at 1, and the call is
  // recorded with the outcome "ignored".
  InitWithSettings([&] { ++completed; });
  Step(3);
  EXPECT_EQ(completed, 1) << "a second Init only warns";
  EXPECT_EQ(Backend().Calls().back().outcome, "ignored");
}

TEST_F(FacebookSdkTest, SettingsComeFromTheAssetAndBadOnesNameTheirField) {
  EXPECT_THROW(FacebookSdk::Settings(), FacebookError) << "no asset";
  std::ofstream(DataFolder() / "FacebookSettings.json") << R"({"appId": "a", "clientToken": "t", "xfbml": "yes"})";
  try {
    FacebookSdk::Settings();
    ADD_FAILURE() << "a string for a bool was accepted";
  } catch (const engine::AssetFormatError& e) {
    EXPECT_EQ(e.Field(), "xfbml");
  }
  // Drops the loaded resources, so that the rewritten file is what the next Settings() reads.
  engine::Resources::UnloadAll();
  std::ofstream(DataFolder() / "FacebookSettings.json")
      << R"({"appId": "a", "clientToken": "t", "xfbml": true, "startDelayFrames": 0})";
  EXPECT_TRUE(FacebookSdk::Settings().xfbml);
  EXPECT_EQ(FacebookSdk::Settings().appId, "a");
  EXPECT_TRUE(FacebookSdk::Settings().frictionlessRequests) << "a missing field keeps its default";
}

TEST_F(FacebookSdkTest, TheShippedSettingsAssetLoadsWithPlaceholderCredentials) {
  // Replaces the root set by the fixture, so the asset that ships with the project is checked
  // instead of a file from the test.
  engine::Resources::SetRoot(engine::testing::AssetsFolder() / "resources");
  const FacebookSettings& shipped = FacebookSdk::Settings();
  EXPECT_FALSE(shipped.appId.empty());
  EXPECT_FALSE(shipped.clientToken.empty());
  EXPECT_FALSE(shipped.failStart);
}

TEST_F(FacebookSdkTest, AStartWithoutAppIdOrClientTokenIsRefusedNamingTheField) {
  Backend().Configure(Settings());
  bool called = false;
  try {
    FacebookSdk::Init("", kClientToken, true, true, true, false, true, std::nullopt, "en_US", {}, [&] { called = true; });
    ADD_FAILURE();
  } catch (const FacebookError& e) {
    EXPECT_NE(std::string(e.what()).find("appId"), std::string::npos);
    // The error may name the empty field but must not repeat the token passed beside it.
    EXPECT_EQ(std::string(e.what()).find(kClientToken), std::string::npos);
  }
  EXPECT_THROW(FacebookSdk::Init(kAppId, "", true, true, true, false, true, std::nullopt, "en_US", {}, {}), FacebookError);
  Step(2);
  EXPECT_FALSE(called);
  // A refused Init does not count as called, so it does not use up the one start the backend
  // accepts.
  EXPECT_FALSE(Backend().InitCalled());
}

TEST_F(FacebookSdkTest, CallsBeforeTheStartHasCompletedAreRefused) {
  Backend().Configure(Settings(1));
  EXPECT_THROW(FacebookSdk::ActivateApp(), FacebookError);
  InitWithSettings({});
  EXPECT_THROW(FacebookSdk::LogAppEvent("e", std::nullopt, {}), FacebookError);
  // A refused call is still recorded, so the log shows events that came too early.
  EXPECT_EQ(Backend().Calls().back().outcome, "refused");
  Step(1);
  FacebookSdk::ActivateApp();
  EXPECT_EQ(Backend().Calls().back().outcome, "ok");
}

TEST_F(FacebookSdkTest, AppEventsAreRecordedWithTheirValueAndParametersInOrder) {
  Backend().Configure(Settings());
  InitWithSettings({});
  // With a start delay of 0 the SDK is ready as soon as Init returns, so no Step() is needed
  // first.
  FacebookSdk::LogAppEvent("fb_mobile_level_achieved", std::nullopt,
                           {{"fb_level", std::string("12")}, {"fb_success", int32_t{1}}, {"fb_description", std::string("x")}});
  FacebookSdk::LogAppEvent("purchase", 2.5f, {});
  const auto events = Backend().CallsOf("LogAppEvent");
  ASSERT_EQ(events.size(), 2u);
  // Parameters keep the order of the call, not the alphabetical order that would put
  // fb_description first. The number 1 stays a number and the missing value is written as null.
  EXPECT_EQ(events[0].args.dump(),
            R"({"logEvent":"fb_mobile_level_achieved","valueToSum":null,"parameters":{"fb_level":"12","fb_success":1,"fb_description":"x"}})");
  EXPECT_EQ(events[1].args.at("valueToSum"), 2.5);

  EXPECT_THROW(FacebookSdk::LogAppEvent("twice", std::nullopt, {{"k", 1}, {"k", 2}}), FacebookError);
  auto failing = Settings();
  failing.failAppEvents = true;
  // New settings given after the start do not undo it: the next event ends as "failed", where an
  // SDK not yet started would give "refused".
  Backend().Configure(failing);
  EXPECT_THROW(FacebookSdk::LogAppEvent("e", std::nullopt, {}), FacebookError);
  EXPECT_EQ(Backend().Calls().back().outcome, "failed");
}

// A long run keeps the latest calls in memory, as every recorder does (the event log has them all).
TEST_F(FacebookSdkTest, MemoryKeepsTheLatestCalls) {
  Backend().Configure(Settings());
  InitWithSettings({});
  // Five more than memory holds, so the oldest entries must have been pushed out while the newest
  // is still last.
  const size_t total = ServiceRecorder::kKeptEntries + 5;
  for (size_t i = 0; i < total; ++i) FacebookSdk::LogAppEvent("e" + std::to_string(i), std::nullopt, {});
  EXPECT_EQ(Backend().Calls().size(), ServiceRecorder::kKeptEntries);
  EXPECT_EQ(Backend().Calls().back().args.at("logEvent"), "e" + std::to_string(total - 1));
}

TEST_F(FacebookSdkTest, AFailedStartNeverCompletes) {
  auto failing = Settings(1);
  failing.failStart = true;
  Backend().Configure(failing);
  bool called = false;
  InitWithSettings([&] { called = true; });
  // Ten frames are well past the delay of 1, so the missing callback means the start failed and is
  // not just late.
  Step(10);
  EXPECT_FALSE(called);
  EXPECT_FALSE(FacebookSdk::IsInitialized());
  EXPECT_EQ(Backend().CallsOf("InitFailed").size(), 1u);
  EXPECT_TRUE(LogCapture().Contains(engine::LogType::Warning, "could not start"));
}

}  // namespace
}  // namespace platform
