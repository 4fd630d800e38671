#include "platform/gameanalytics/game_analytics.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "engine/assets/resources.hpp"
#include "engine/core/game_object.hpp"
#include "tests/support/engine_fixture.hpp"

namespace platform {
namespace {

using nlohmann::ordered_json;

constexpr const char* kGameKey = "game-key-4f2a";
constexpr const char* kSecretKey = "secret-key-9c1e";

class GameAnalyticsTest : public engine::testing::EngineFixture {
 protected:
  GameAnalyticsTest() {
    engine::Resources::Reset();
    engine::Resources::SetRoot(DataFolder());
  }
  ~GameAnalyticsTest() override { engine::Resources::Reset(); }

  void WriteSettings(const std::string& json, const std::string& name = GameAnalyticsSettings::ResourceName) {
    const auto path = DataFolder() / (name + ".json");
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path) << json;
  }
  static GameAnalyticsSettings Keys(int startDelayFrames = 0) {
    GameAnalyticsSettings s;
    s.gameKey = kGameKey;
    s.secretKey = kSecretKey;
    s.startDelayFrames = startDelayFrames;
    return s;
  }
  static GameAnalytics& AddComponent(const std::string& objectName = "GameAnalytics") {
    return engine::GameObject::Create(objectName).AddComponent<GameAnalytics>();
  }
  static GameAnalyticsBackend& Backend() { return GameAnalyticsBackend::Get(); }
  static std::vector<std::string> SentIds() {
    std::vector<std::string> ids;
    for (const auto& e : Backend().SentEvents()) ids.push_back(e.args.at("eventId").get<std::string>());
    return ids;
  }
};

TEST_F(GameAnalyticsTest, InitializeNeedsItsComponentInALoadedScene) {
  Backend().Configure(Keys());
  EXPECT_THROW(GameAnalytics::Initialize(), GameAnalyticsError);
  EXPECT_FALSE(GameAnalytics::IsInitialized());
  EXPECT_TRUE(Backend().Calls().empty());
}

TEST_F(GameAnalyticsTest, StartsWithTheSettingsItsComponentNamesAndNeverRecordsOrLogsTheKeys) {
  WriteSettings(std::string(R"({"gameKey": ")") + kGameKey + R"(", "secretKey": ")" + kSecretKey + R"("})", "Ga/Keys");
  AddComponent().settingsResource = "Ga/Keys";
  std::vector<std::string> lines;
  Backend().SetCallListener([&](const nlohmann::json& j) { lines.push_back(j.dump()); });
  GameAnalytics::Initialize();
  GameAnalytics::AddDesignEvent("after");
  GameAnalytics::Initialize();  // a second start only warns

  EXPECT_TRUE(GameAnalytics::IsInitialized());
  ASSERT_EQ(Backend().Calls().size(), 3u);
  const auto& init = Backend().Calls()[0];
  EXPECT_EQ(init.call, "Initialize");
  EXPECT_EQ(init.outcome, "started");
  EXPECT_EQ(init.args.at("gameKey"), "***");
  EXPECT_EQ(init.args.at("secretKey"), "***");
  EXPECT_EQ(Backend().Calls()[2].outcome, "ignored");
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_NE(lines[0].find("\"service\":\"gameanalytics\""), std::string::npos);
  std::string everything;
  for (const auto& c : Backend().Calls()) everything += c.ToJson().dump();
  for (const auto& l : lines) everything += l;
  for (const auto& e : LogCapture().Entries()) everything += e.message;
  EXPECT_EQ(everything.find(kGameKey), std::string::npos);
  EXPECT_EQ(everything.find(kSecretKey), std::string::npos);
  EXPECT_TRUE(LogCapture().Contains(engine::LogType::Warning, "already called"));
}

TEST_F(GameAnalyticsTest, SettingsThatDoNotFitNameTheirFileAndFieldButNotTheOtherKey) {
  AddComponent();
  struct Case {
    std::string json;
    std::string field;
  };
  for (const Case& c : {Case{R"({"gameKey": "", "secretKey": "s3cr3t-value"})", "gameKey"},
                        Case{R"({"gameKey": "g4me-value"})", "secretKey"},
                        Case{R"({"gameKey": 7, "secretKey": "s"})", "gameKey"},
                        Case{R"({"gameKey": "g", "secretKey": "s", "startDelayFrames": -1})", "startDelayFrames"}}) {
    engine::Resources::UnloadAll();
    WriteSettings(c.json);
    try {
      GameAnalytics::Initialize();
      ADD_FAILURE() << c.json << " was accepted";
    } catch (const engine::AssetFormatError& e) {
      EXPECT_EQ(e.Field(), c.field) << c.json;
      EXPECT_NE(e.File().find("GameAnalyticsSettings"), std::string::npos) << e.File();
      EXPECT_EQ(std::string(e.what()).find("value"), std::string::npos) << e.what();
    }
  }
  EXPECT_FALSE(Backend().InitializeCalled());

  engine::Resources::UnloadAll();
  std::filesystem::remove(DataFolder() / "GameAnalyticsSettings.json");
  EXPECT_THROW(GameAnalytics::Initialize(), GameAnalyticsError) << "no settings asset";
}

TEST_F(GameAnalyticsTest, EventsBeforeInitializeAreDroppedAndThoseDuringTheStartAreSentWhenItStarts) {
  AddComponent();
  Backend().Configure(Keys(3));
  int started = 0;
  Backend().Started.Subscribe([&] { ++started; });

  GameAnalytics::AddDesignEvent("too-early");
  EXPECT_EQ(Backend().Calls().back().outcome, "dropped");
  EXPECT_TRUE(LogCapture().Contains(engine::LogType::Warning, "before Initialize"));

  GameAnalytics::Initialize();
  EXPECT_EQ(Backend().Calls().back().outcome, "starting");
  GameAnalytics::AddDesignEvent("first");
  GameAnalytics::AddDesignEvent("second", 2.5f);
  EXPECT_EQ(Backend().Calls().back().outcome, "held");
  Step(2);
  EXPECT_FALSE(GameAnalytics::IsInitialized());
  EXPECT_TRUE(Backend().SentEvents().empty());
  Step(1);
  EXPECT_TRUE(GameAnalytics::IsInitialized());
  EXPECT_EQ(started, 1);
  EXPECT_EQ(SentIds(), (std::vector<std::string>{"first", "second"}));
  GameAnalytics::AddDesignEvent("third");
  EXPECT_EQ(Backend().Calls().back().outcome, "sent");
  EXPECT_EQ(SentIds(), (std::vector<std::string>{"first", "second", "third"}));
  Step(5);
  EXPECT_EQ(started, 1);
}

TEST_F(GameAnalyticsTest, ScriptedFailuresOfTheStartAndOfSingleEvents) {
  AddComponent();
  auto failing = Keys();
  failing.failStart = true;
  Backend().Configure(failing);
  EXPECT_THROW(GameAnalytics::Initialize(), GameAnalyticsError);
  EXPECT_EQ(Backend().Calls().back().outcome, "failed");
  EXPECT_FALSE(GameAnalytics::IsInitialized());
  EXPECT_FALSE(Backend().InitializeCalled());

  auto second = Keys();
  second.failEventNumbers = {2};
  Backend().Configure(second);
  GameAnalytics::Initialize();
  GameAnalytics::AddDesignEvent("one");
  EXPECT_THROW(GameAnalytics::AddDesignEvent("two"), GameAnalyticsError);
  GameAnalytics::AddDesignEvent("three");
  EXPECT_EQ(SentIds(), (std::vector<std::string>{"one", "three"}));
}

TEST_F(GameAnalyticsTest, EveryCallIsRecordedWithItsArguments) {
  AddComponent();
  Backend().Configure(Keys());
  GameAnalytics::Initialize();
  const GAFields fields{{"b", "2"}, {"a", "1"}};
  struct Case {
    std::function<void()> call;
    std::string expected;  // the recorded call and arguments
  };
  const std::vector<Case> cases = {
      {[&] { GameAnalytics::AddProgressionEvent(GAProgressionStatus::Start, "1", "", "", fields, false); },
       R"({"call":"AddProgressionEvent","progressionStatus":"Start","progression01":"1","progression02":"","progression03":"","fields":{"b":"2","a":"1"},"mergeFields":false})"},
      {[&] { GameAnalytics::AddProgressionEvent(GAProgressionStatus::Complete, "12", "w", "z", 0, std::nullopt, false); },
       R"({"call":"AddProgressionEvent","progressionStatus":"Complete","progression01":"12","progression02":"w","progression03":"z","score":0,"fields":null,"mergeFields":false})"},
      {[&] { GameAnalytics::AddAdEvent(GAAdAction::Show, GAAdType::Interstitial, "ironSource", "menu", fields, false); },
       R"({"call":"AddAdEvent","adAction":"Show","adType":"Interstitial","adSdkName":"ironSource","adPlacement":"menu","fields":{"b":"2","a":"1"},"mergeFields":false})"},
      {[&] { GameAnalytics::AddAdEvent(GAAdAction::RewardReceived, GAAdType::RewardedVideo, "s", "p", int64_t{30000}, std::nullopt, false); },
       R"({"call":"AddAdEvent","adAction":"RewardReceived","adType":"RewardedVideo","adSdkName":"s","adPlacement":"p","duration":30000,"fields":null,"mergeFields":false})"},
      {[&] { GameAnalytics::AddAdEvent(GAAdAction::FailedShow, GAAdType::Banner, "s", "p", GAAdError::NoFill, std::nullopt, false); },
       R"({"call":"AddAdEvent","adAction":"FailedShow","adType":"Banner","adSdkName":"s","adPlacement":"p","noAdReason":"NoFill","fields":null,"mergeFields":false})"},
      {[&] { GameAnalytics::AddErrorEvent(GAErrorSeverity::Critical, std::nullopt, GAFields{}, false); },
       R"({"call":"AddErrorEvent","severity":"Critical","message":null,"fields":{},"mergeFields":false})"},
      {[&] { GameAnalytics::AddDesignEvent("Heartbeat"); }, R"({"call":"AddDesignEvent","eventId":"Heartbeat"})"},
      {[&] { GameAnalytics::AddDesignEvent("boot", 1.5f); }, R"({"call":"AddDesignEvent","eventId":"boot","value":1.5})"},
  };
  for (const auto& c : cases) {
    c.call();
    ordered_json got = Backend().Calls().back().ToJson();
    EXPECT_EQ(got["outcome"], "sent");
    got.erase("service");
    got.erase("outcome");
    got.erase("frame");
    EXPECT_EQ(got.dump(), c.expected);
  }
}

TEST_F(GameAnalyticsTest, TheShippedSettingsAssetLoadsWithPlaceholderKeys) {
  const char* assets = std::getenv("VEXO_TEST_ASSETS");
  ASSERT_NE(assets, nullptr);
  engine::Resources::SetRoot(std::filesystem::path(assets) / "resources");
  auto shipped = engine::Resources::Load<GameAnalyticsSettings>(GameAnalyticsSettings::ResourceName);
  ASSERT_NE(shipped, nullptr);
  EXPECT_FALSE(shipped->gameKey.empty());
  EXPECT_FALSE(shipped->secretKey.empty());
  EXPECT_FALSE(shipped->failStart);
}

TEST(GameAnalyticsEnums, MemberNamesAndNumbersOutsideTheEnumeration) {
  EXPECT_EQ(GAEnumName(GAAdAction::Loaded), "Loaded");
  EXPECT_EQ(GAEnumName(GAAdError::UnableToPrecache), "UnableToPrecache");
  EXPECT_EQ(GAEnumName(GAErrorSeverity::Undefined), "Undefined");
  EXPECT_EQ(GAEnumName(static_cast<GAAdType>(9)), "9");
  EXPECT_EQ(GAEnumName(static_cast<GAProgressionStatus>(-1)), "-1");
}

}  // namespace
}  // namespace platform
