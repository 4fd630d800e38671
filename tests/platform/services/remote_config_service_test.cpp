/*
 * Checks how remote configuration is fetched, stored and read, along with the anonymous sign-in
 * that a fetch needs by default. The usual path is to start the core, sign in, pass settings to
 * Configure, request a fetch and step frames until it answers; AppConfig then shows the new values
 * and FetchCompleted reaches its subscribers. Services are reached through Get(), and time moves
 * only when a test steps, so frame counts in the tests are exact. Separate tests cover the typed
 * getters, a run's override of the values, settings read from JSON and awaiting an operation from
 * a coroutine.
 */
#include "platform/services/remote_config_backend.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <string>
#include <vector>

#include "engine/assets/resources.hpp"
#include "engine/task/task.hpp"
#include "platform/recording/run_overrides.hpp"
#include "platform/services/authentication_backend.hpp"
#include "platform/services/services_task.hpp"
#include "tests/support/engine_fixture.hpp"

namespace platform {
namespace {

using nlohmann::json;

// Callers pass a braced list of pairs, which nlohmann turns into a JSON object. The object
// matters, since Replace throws std::invalid_argument when given an array.
RuntimeConfig ConfigOf(json values) {
  RuntimeConfig c;
  c.Replace(std::move(values));
  return c;
}

TEST(RuntimeConfigTest, TypedGettersGiveTheValueOrTheDefault) {
  RuntimeConfig c = ConfigOf({{"s", "text"},
                              {"b", true},
                              {"i", 30},
                              {"whole", 30.0},
                              {"half", 2.5},
                              {"big", int64_t{1} << 40},
                              {"neg", -7},
                              {"huge", 1e300},
                              {"obj", {{"a", 1}}},
                              {"arr", {1, 2}},
                              {"gone", nullptr}});
  EXPECT_EQ(c.GetString("s", "d"), "text");
  EXPECT_EQ(c.GetString("missing", "d"), "d");
  EXPECT_TRUE(c.GetBool("b", false));
  EXPECT_EQ(c.GetInt("i", 0), 30);
  // 30.0 is stored as a floating-point number but has no fraction, so it still reads as an
  // integer. 2.5 would give the default instead.
  EXPECT_EQ(c.GetInt("whole", 0), 30);
  EXPECT_EQ(c.GetInt("neg", 0), -7);
  EXPECT_FLOAT_EQ(c.GetFloat("i", 0), 30.0f);
  EXPECT_FLOAT_EQ(c.GetFloat("half", 0), 2.5f);
  // 2 to the power of 40 is 1,099,511,627,776, which needs 64 bits; GetInt on the same value falls
  // back to its default.
  EXPECT_EQ(c.GetLong("big", 0), int64_t{1} << 40);
  EXPECT_EQ(c.GetJson("obj", "{}"), R"({"a":1})");
  EXPECT_EQ(c.GetJson("arr", "{}"), "[1,2]");
  EXPECT_EQ(c.GetJson("s", "{}"), "text");  // a string value is taken as JSON text already
  EXPECT_TRUE(c.HasKey("s"));
  EXPECT_FALSE(c.HasKey("gone"));  // null is no value
  // Keys come out in alphabetical order, not in the order they were written, and the null entry is
  // left out, in line with HasKey.
  EXPECT_EQ(c.GetKeys(), (std::vector<std::string>{"arr", "b", "big", "half", "huge", "i", "neg", "obj", "s", "whole"}));
}

TEST(RuntimeConfigTest, AValueOfAnotherTypeGivesTheDefaultAndAWarningNamingTheKey) {
  auto capture = std::make_shared<engine::CaptureSink>();
  // The sinks are global to the log, so ResetSinks has to be reached. The checks in between are
  // therefore EXPECTs: a failing ASSERT would return early and leave the capture installed.
  engine::Log::SetSinks({capture});
  RuntimeConfig c = ConfigOf({{"s", "30"}, {"half", 2.5}, {"big", int64_t{1} << 40}, {"huge", 1e300}, {"n", 4}});
  // Text is not parsed into a number, even when it reads as one.
  EXPECT_EQ(c.GetInt("s", -1), -1);
  EXPECT_EQ(c.GetInt("half", -1), -1);
  EXPECT_EQ(c.GetInt("big", -1), -1);  // out of 32-bit range
  // 1e300 is far beyond the largest float, about 3.4e38, and in the next check beyond the 64-bit
  // integer range as well. Both give the default, not infinity or a clamped value.
  EXPECT_FLOAT_EQ(c.GetFloat("huge", -1), -1.0f);
  EXPECT_EQ(c.GetLong("huge", -1), -1);
  EXPECT_EQ(c.GetString("n", "d"), "d");
  EXPECT_FALSE(c.GetBool("n", false));
  EXPECT_EQ(c.GetJson("n", "{}"), "{}");
  EXPECT_EQ(capture->Count(engine::LogType::Warning, "'s' holds string"), 1u);
  EXPECT_EQ(capture->Count(engine::LogType::Warning, "'big' holds number"), 1u);
  // One warning for each of the eight reads above: three GetInt, one GetFloat, one GetLong, one
  // GetString, one GetBool and one GetJson.
  EXPECT_EQ(capture->Count(engine::LogType::Warning), 8u);
  engine::Log::ResetSinks();
  EXPECT_THROW(c.Replace(json::array()), std::invalid_argument);
}

class RemoteConfigServiceTest : public engine::testing::EngineFixture {
 protected:
  void TearDown() override {
    EngineFixture::TearDown();
    // Some tests point the resource root at another folder; resetting it here keeps that choice
    // from reaching the next test.
    engine::Resources::Reset();
  }
  RemoteConfigBackend& Service() { return RemoteConfigBackend::Get(); }
  // Starts the core and signs in, stepping until both are done.
  void Connect() {
    auto start = OnlineServices::Get().InitializeAsync();
    while (!start->IsDone()) Step();
    auto signIn = AuthenticationBackend::Get().SignInAnonymouslyAsync();
    while (!signIn->IsDone()) Step();
    // A fatal assertion in a helper returns from the helper only, so the calling test would carry
    // on after a failure here.
    ASSERT_TRUE(AuthenticationBackend::Get().IsSignedIn());
  }
  std::shared_ptr<FetchOperation> Fetch() { return Service().FetchConfigsAsync(json::object(), json::object()); }
  std::vector<ConfigResponse> responses;
  void Record() {
    // Call this before the fetches whose answers are to be counted, and once per test, as a second
    // subscription would store each response twice. The handler holds a plain this pointer, so it
    // may run only while the fixture lives.
    Service().FetchCompleted.Subscribe([this](const ConfigResponse& r) { responses.push_back(r); });
  }
};

TEST_F(RemoteConfigServiceTest, AFetchBeforeTheCoreOrSignInFailsAtOnceWithoutAnEvent) {
  Record();
  auto op = Fetch();
  // No frame has been stepped: a refused fetch is already finished when it is returned, and its
  // error is kept as an exception pointer.
  ASSERT_TRUE(op->IsDone());
  EXPECT_TRUE(op->Failed());
  EXPECT_THROW(std::rethrow_exception(op->Error()), ServicesInitializationError);

  auto start = OnlineServices::Get().InitializeAsync();
  while (!start->IsDone()) Step();
  op = Fetch();  // core up, nobody signed in
  EXPECT_TRUE(op->Failed());
  EXPECT_EQ(op->Response().requestStatus, ConfigRequestStatus::Failed);

  RemoteConfigSettings noSignIn;
  noSignIn.requireSignIn = false;
  noSignIn.values = {{"k", 1}};
  Service().Configure(noSignIn);
  op = Fetch();
  Step(2);
  EXPECT_TRUE(op->IsDone());
  EXPECT_FALSE(op->Failed());
  // The two refused fetches raised no event, so the single response belongs to the third one.
  EXPECT_EQ(responses.size(), 1u);
  EXPECT_EQ(Service().Requests().size(), 3u);  // every request is recorded
}

TEST_F(RemoteConfigServiceTest, AFetchAnswersAfterItsDelayAndServerChangesShowAfterTheNextFetch) {
  Connect();
  RemoteConfigSettings s;
  s.delayFrames = 3;
  s.values = {{"CooldownAdsShow", 30}};
  Service().Configure(s);
  Record();
  auto op = Fetch();
  // With a delay of 3, two frames leave the fetch pending and the old configuration in place; the
  // third frame answers it.
  Step(2);
  EXPECT_FALSE(op->IsDone());
  EXPECT_FALSE(Service().AppConfig().HasKey("CooldownAdsShow"));
  Step();
  ASSERT_TRUE(op->IsDone());
  EXPECT_FALSE(op->Failed());
  ASSERT_EQ(responses.size(), 1u);
  EXPECT_EQ(responses[0].requestStatus, ConfigRequestStatus::Success);
  EXPECT_EQ(responses[0].requestOrigin, ConfigOrigin::Remote);
  EXPECT_FLOAT_EQ(Service().AppConfig().GetFloat("CooldownAdsShow", 0), 30.0f);

  Service().SetServerValue("CooldownAdsShow", 45);
  Service().SetServerValue("vexo.ABGroup", "B");
  // SetServerValue changes only what the next fetch will bring. The configuration already held
  // stays at 30 until that fetch answers, then reads 45.
  EXPECT_FLOAT_EQ(Service().AppConfig().GetFloat("CooldownAdsShow", 0), 30.0f);
  Fetch();
  Step(3);
  EXPECT_FLOAT_EQ(Service().AppConfig().GetFloat("CooldownAdsShow", 0), 45.0f);
  EXPECT_EQ(Service().AppConfig().GetString("vexo.ABGroup", "U"), "B");
  // A null server value makes the key disappear for readers once the next fetch has answered.
  Service().SetServerValue("vexo.ABGroup", nullptr);
  Fetch();
  Step(3);
  EXPECT_FALSE(Service().AppConfig().HasKey("vexo.ABGroup"));
}

TEST_F(RemoteConfigServiceTest, ScriptedFailuresKeepTheConfigurationAndReportTheirOrigin) {
  Connect();
  RemoteConfigSettings s;
  s.delayFrames = 1;
  s.values = {{"k", 1}};
  // Each fetch uses up one entry, in order. What an entry leaves out comes from the settings: the
  // empty second entry succeeds after 1 frame with k = 1, while the fourth brings its own delay of
  // 0 and k = 2.
  s.script = {ScriptedFetch{.fail = true, .failMessage = "timeout"}, ScriptedFetch{}, ScriptedFetch{.fail = true},
              ScriptedFetch{.delayFrames = 0, .values = json{{"k", 2}}}};
  Service().Configure(s);
  Record();

  auto first = Fetch();
  Step();
  ASSERT_TRUE(first->Failed());
  EXPECT_THROW(std::rethrow_exception(first->Error()), RemoteConfigError);
  EXPECT_FALSE(Service().AppConfig().HasKey("k"));
  auto second = Fetch();
  Step();
  EXPECT_EQ(Service().AppConfig().GetInt("k", 0), 1);
  auto third = Fetch();
  Step();
  // The third fetch has to be answered before this one, since answers keep the order of requests;
  // the step above sees to that.
  auto fourth = Fetch();  // no delay: answers before returning
  EXPECT_TRUE(fourth->IsDone());
  EXPECT_EQ(Service().AppConfig().GetInt("k", 0), 2);

  ASSERT_EQ(responses.size(), 4u);
  EXPECT_EQ(responses[0].requestStatus, ConfigRequestStatus::Failed);
  EXPECT_EQ(responses[0].requestOrigin, ConfigOrigin::Default);
  EXPECT_EQ(responses[0].error, "timeout");
  EXPECT_EQ(responses[1].requestStatus, ConfigRequestStatus::Success);
  // The third fetch fails after one has succeeded, so its origin is Cached. The first failed with
  // nothing fetched yet and reported Default.
  EXPECT_EQ(responses[2].requestOrigin, ConfigOrigin::Cached);
  EXPECT_EQ(responses[3].requestStatus, ConfigRequestStatus::Success);
}

TEST_F(RemoteConfigServiceTest, FetchesAnswerInRequestOrder) {
  Connect();
  RemoteConfigSettings s;
  // The second fetch has the shorter delay but must wait for the first: nothing answers in frames
  // 1 to 3, and both answer in frame 4.
  s.script = {ScriptedFetch{.delayFrames = 4, .values = json{{"k", "first"}}},
              ScriptedFetch{.delayFrames = 1, .values = json{{"k", "second"}}}};
  Service().Configure(s);
  std::vector<std::string> seen;
  Service().FetchCompleted.Subscribe(
      [&](const ConfigResponse&) { seen.push_back(Service().AppConfig().GetString("k", "")); });
  auto a = Fetch();
  auto b = Fetch();
  EXPECT_EQ(Service().PendingFetches(), 2);
  Step(3);
  EXPECT_TRUE(seen.empty());
  Step();
  // The handler reads the configuration during the event. Seeing "first" and then "second" shows
  // that each fetch's values are applied and announced before the next fetch's values replace
  // them.
  EXPECT_EQ(seen, (std::vector<std::string>{"first", "second"}));
}

TEST_F(RemoteConfigServiceTest, TheCallRecordCarriesAttributesEnvironmentAndOutcomeButNoPlayerId) {
  Connect();
  Service().FetchConfigsAsync(json::object(), json{{"build", "7"}});
  // App attributes are the second argument, and attributes that are not an object throw. The
  // rejected call leaves no entry, which is why the record below holds just the request and the
  // completion of the first call.
  EXPECT_THROW(Service().FetchConfigsAsync(json::array(), json::object()), std::invalid_argument);
  Step(3);
  const auto& signIn = AuthenticationBackend::Get().Recording().Entries();
  ASSERT_EQ(signIn.size(), 2u);
  EXPECT_EQ(signIn[0]["event"], "SignInAnonymously");
  EXPECT_EQ(signIn[0]["outcome"], "signing in");
  EXPECT_EQ(signIn[1]["event"], "SignedIn");
  const auto& fetches = Service().Recording().Entries();
  ASSERT_EQ(fetches.size(), 2u);
  EXPECT_EQ(fetches[0]["event"], "FetchConfigs");
  EXPECT_EQ(fetches[0]["environmentId"], "production");
  EXPECT_EQ(fetches[0]["appAttributes"], (json{{"build", "7"}}));
  EXPECT_EQ(fetches[0]["outcome"], "fetching");
  EXPECT_EQ(fetches[1]["event"], "FetchCompleted");
  EXPECT_EQ(fetches[1]["status"], "Success");
  const std::string& id = AuthenticationBackend::Get().PlayerId();
  // An empty id would be found at position 0 of any string, and the searches below would then fail
  // for a misleading reason.
  ASSERT_FALSE(id.empty());
  // Searching the dumped text of a whole entry covers its nested values too, not just the fields
  // known here.
  for (const auto* entries : {&signIn, &fetches})
    for (const auto& line : *entries) EXPECT_EQ(line.dump().find(id), std::string::npos);
  for (auto& e : LogCapture().Entries()) EXPECT_EQ(e.message.find(id), std::string::npos);
}

// A run's values: the build's defaults from assets/, which a --remote-config file replaces.
class RemoteConfigRunValuesTest : public RemoteConfigServiceTest, public ::testing::WithParamInterface<bool> {
 protected:
  ~RemoteConfigRunValuesTest() override { RunOverrides::Clear(); }
};

TEST_P(RemoteConfigRunValuesTest, ServesTheShippedDefaultsOrTheRunsFileInTheirPlace) {
  // This is the real assets folder, not test data, so a change to the shipped defaults must be
  // matched in the expected values below.
  engine::Resources::SetRoot(engine::testing::AssetsFolder() / "resources");
  const json file{{"CooldownAdsShow", 5}, {"vexo.ABGroup", "B"}};
  if (GetParam()) RunOverrides::Set(kRemoteConfigValuesSource, {file, "run.json", ""});
  Connect();
  auto op = Fetch();
  while (!op->IsDone()) Step();
  const json expected = GetParam() ? file : json{{"CooldownAdsShow", 60}};
  // The whole set is compared, so a stray extra key fails the test as well as a wrong value.
  EXPECT_EQ(Service().AppConfig().Values(), expected);
}
INSTANTIATE_TEST_SUITE_P(ShippedOrFile, RemoteConfigRunValuesTest, ::testing::Bool(),
                         [](const auto& param) { return param.param ? "FromTheFile" : "Shipped"; });

TEST_F(RemoteConfigServiceTest, SettingsReadFromJsonAndAWrongFieldNamesFileAndField) {
  auto dir = DataFolder() / "resources";
  std::filesystem::create_directories(dir);
  {
    std::ofstream(dir / "RemoteConfigLocal.json") << R"({"environmentId": "staging", "delayFrames": 0,
      "requireSignIn": false, "values": {"CooldownAdsShow": 12.5},
      "script": [{"fail": true, "failMessage": "offline"}]})";
    std::ofstream(dir / "BadValues.json") << R"({"values": [1, 2]})";
    std::ofstream(dir / "BadScript.json") << R"({"script": [{"delayFrames": -2}]})";
  }
  engine::Resources::SetRoot(dir);
  auto settings = engine::Resources::Load<RemoteConfigSettings>("RemoteConfigLocal");
  ASSERT_NE(settings, nullptr);
  EXPECT_EQ(settings->environmentId, "staging");
  ASSERT_EQ(settings->script.size(), 1u);
  EXPECT_EQ(settings->script[0].failMessage, "offline");

  auto start = OnlineServices::Get().InitializeAsync();
  while (!start->IsDone()) Step();
  Service().Configure(*settings);
  // The delay is 0, so no step is needed, and requireSignIn is false, so starting the core was
  // enough. The script holds one entry; once it is used up, the second fetch falls back to the
  // values of the settings and brings 12.5.
  EXPECT_TRUE(Fetch()->Failed());  // the scripted failure, answered at once
  EXPECT_FALSE(Fetch()->Failed());
  EXPECT_FLOAT_EQ(Service().AppConfig().GetFloat("CooldownAdsShow", 0), 12.5f);

  // The field path carries the array index, so a fault in a long script can be traced to its
  // entry.
  for (auto [name, field] : {std::pair{"BadValues", "values"}, std::pair{"BadScript", "script[0].delayFrames"}}) {
    try {
      engine::Resources::Load<RemoteConfigSettings>(name);
      ADD_FAILURE() << name << ": expected a format error";
    } catch (const engine::AssetFormatError& e) {
      EXPECT_NE(std::string(e.what()).find(std::string(name) + ".json"), std::string::npos) << e.what();
      EXPECT_EQ(e.Field(), field) << e.what();
    }
  }
}

TEST_F(RemoteConfigServiceTest, AwaitOperationGoesOnWhenDoneAndRethrowsAFailure) {
  // The operation is taken by value, so the coroutine frame shares ownership and the operation
  // stays alive while the coroutine is suspended.
  auto run = [](std::shared_ptr<ServicesOperation> op) -> engine::Task<void> { co_await AwaitOperation(std::move(op)); };
  auto ok = std::make_shared<ServicesOperation>();
  auto task = run(ok);
  // A frame passes with the operation still open, to show that the task really waits; after
  // Complete, one more frame lets it finish.
  Step();
  EXPECT_FALSE(task.IsCompleted());
  ok->Complete();
  Step();
  EXPECT_TRUE(task.IsSucceeded());

  auto refused = AuthenticationBackend::Get().SignInAnonymouslyAsync();  // the core is not started
  auto failed = run(refused);
  Step();
  ASSERT_TRUE(failed.IsFaulted());
  // The exception stored in the operation keeps its type on the way through the coroutine and
  // comes out of Result().
  EXPECT_THROW(failed.Result(), ServicesInitializationError);
}

class AuthenticationServiceTest : public engine::testing::EngineFixture {};

TEST_F(AuthenticationServiceTest, SignInNeedsTheCoreCompletesLaterAndCanBeMadeToFail) {
  auto& auth = AuthenticationBackend::Get();
  EXPECT_TRUE(auth.SignInAnonymouslyAsync()->Failed());
  auto start = OnlineServices::Get().InitializeAsync();
  while (!start->IsDone()) Step();

  auth.Configure({.delayFrames = 2, .fail = true, .failMessage = "banned"});
  auto refused = auth.SignInAnonymouslyAsync();
  // A call made while a sign-in is pending joins it and starts no second one, so both callers
  // share one outcome.
  EXPECT_EQ(auth.SignInAnonymouslyAsync(), refused);  // pending: the same operation
  Step(2);
  ASSERT_TRUE(refused->Failed());
  EXPECT_THROW(std::rethrow_exception(refused->Error()), AuthenticationError);
  EXPECT_FALSE(auth.IsSignedIn());

  // Configure replaces the settings as a whole: fail is not named here, so it returns to its
  // default and the next sign-in succeeds.
  auth.Configure({.delayFrames = 2});
  auto op = auth.SignInAnonymouslyAsync();
  Step();
  EXPECT_FALSE(op->IsDone());
  Step();
  EXPECT_TRUE(op->IsDone());
  EXPECT_FALSE(op->Failed());
  EXPECT_TRUE(auth.IsSignedIn());
  EXPECT_FALSE(auth.PlayerId().empty());
  EXPECT_TRUE(auth.SignInAnonymouslyAsync()->IsDone());  // already signed in
  auth.SignOut();
  EXPECT_FALSE(auth.IsSignedIn());
  EXPECT_TRUE(auth.PlayerId().empty());
  // The count takes in all five calls: the one refused before the core was up, the scripted
  // failure, the call that joined it, the successful one, and the one made when already signed in.
  EXPECT_EQ(auth.SignInCalls(), 5);
}

}  // namespace
}  // namespace platform
