/*
 * Tests the GameAnalytics front and its local backend: starting, holding and sending events,
 * checking them, and recording them without the keys. A test adds the GameAnalytics component to
 * the scene, gives the backend its keys through Configure or a settings asset, calls Initialize,
 * and then compares the recorded calls, sent events and log. The component has to exist before
 * Initialize, or that call throws. Events sent before Initialize are dropped, those sent during
 * the start delay are held, and later ones go out at once. Calls() lists what the game asked for,
 * SentEvents() what passed the checks, and Recording() also holds the backend's own notifications.
 */
#include "platform/gameanalytics/game_analytics.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "engine/assets/resources.hpp"
#include "engine/core/game_object.hpp"
#include "platform/events/event_log.hpp"
#include "tests/support/engine_fixture.hpp"

namespace platform {
namespace {

using nlohmann::ordered_json;

// Unusual texts on purpose of the search: if either is found in a record or log message, the key
// itself got there.
constexpr const char* kGameKey = "game-key-4f2a";
constexpr const char* kSecretKey = "secret-key-9c1e";

class GameAnalyticsTest : public engine::testing::EngineFixture {
 protected:
  // Each test begins without cached resources and with the root in its own data folder, so the
  // settings it finds are those it wrote.
  GameAnalyticsTest() {
    engine::Resources::Reset();
    engine::Resources::SetRoot(DataFolder());
  }
  ~GameAnalyticsTest() override { engine::Resources::Reset(); }

  // `name` may hold a folder, as in "Ga/Keys", so the parent folders are created first; an
  // ofstream does not create them and would write nothing.
  void WriteSettings(const std::string& json, const std::string& name = GameAnalyticsSettings::ResourceName) {
    const auto path = DataFolder() / (name + ".json");
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path) << json;
  }
  // Valid settings with nothing scripted to fail. A delay of 0 makes Initialize finish the start
  // before it returns.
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
  // Reads `eventId`, which design events carry. A sent event of another kind has no such argument,
  // and at() would throw for it.
  static std::vector<std::string> SentIds() {
    std::vector<std::string> ids;
    for (const auto& e : Backend().SentEvents()) ids.push_back(e.args.at("eventId").get<std::string>());
    return ids;
  }
};

TEST_F(GameAnalyticsTest, InitializeNeedsItsComponentInALoadedScene) {
  // Keys alone are not enough: without the component Initialize throws, and the attempt does not
  // even appear among the calls.
  Backend().Configure(Keys());
  EXPECT_THROW(GameAnalytics::Initialize(), GameAnalyticsError);
  EXPECT_FALSE(GameAnalytics::IsInitialized());
  EXPECT_TRUE(Backend().Calls().empty());
}

TEST_F(GameAnalyticsTest, StartsWithTheSettingsItsComponentNamesAndNeverRecordsOrLogsTheKeys) {
  WriteSettings(std::string(R"({"gameKey": ")") + kGameKey + R"(", "secretKey": ")" + kSecretKey + R"("})", "Ga/Keys");
  // The component's settingsResource picks the asset. The file was written to that name and not to
  // the default one, so a start proves that the field is used.
  AddComponent().settingsResource = "Ga/Keys";
  GameAnalytics::Initialize();
  GameAnalytics::AddDesignEvent("after");
  GameAnalytics::Initialize();  // a second start only warns

  EXPECT_TRUE(GameAnalytics::IsInitialized());
  // The three calls are the first Initialize, the design event and the ignored second Initialize.
  ASSERT_EQ(Backend().Calls().size(), 3u);
  const auto& init = Backend().Calls()[0];
  EXPECT_EQ(init.call, "Initialize");
  EXPECT_EQ(init.outcome, "started");
  EXPECT_EQ(init.args.at("gameKey"), "***");
  EXPECT_EQ(init.args.at("secretKey"), "***");
  EXPECT_EQ(Backend().Calls()[2].outcome, "ignored");
  std::vector<std::string> lines;
  for (const auto& entry : Backend().Recording().Entries()) lines.push_back(entry.dump());
  // One line more than there are calls: SessionStarted is recorded by the backend itself, right
  // after Initialize.
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_NE(lines[0].find("\"event\":\"Initialize\""), std::string::npos);
  EXPECT_NE(lines[0].find("\"gameKey\":\"***\""), std::string::npos);
  EXPECT_NE(lines[1].find("\"event\":\"SessionStarted\""), std::string::npos);
  // The start had no delay, so no event was waiting when the session began.
  EXPECT_NE(lines[1].find("\"heldEventsSent\":0"), std::string::npos);
  // Calls, recorded lines and log messages are searched together, since a key could escape through
  // any of the three.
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
  // `field` is the name the error must report for the settings in `json`.
  struct Case {
    std::string json;
    std::string field;
  };
  // The four cases are an empty key, a missing key, a key of the wrong type and a number below its
  // range. In the first two the other key holds a text ending in "value", which is what the search
  // in the error message looks for.
  for (const Case& c : {Case{R"({"gameKey": "", "secretKey": "s3cr3t-value"})", "gameKey"},
                        Case{R"({"gameKey": "g4me-value"})", "secretKey"},
                        Case{R"({"gameKey": 7, "secretKey": "s"})", "gameKey"},
                        Case{R"({"gameKey": "g", "secretKey": "s", "startDelayFrames": -1})", "startDelayFrames"}}) {
    // The same file name is rewritten for each case, so resources loaded from the previous text
    // must be dropped first.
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
  // A start refused for its settings does not count as called, which is why the loop can call
  // Initialize four times without being told that it already ran.
  EXPECT_FALSE(Backend().InitializeCalled());

  engine::Resources::UnloadAll();
  // With the file gone and the cache cleared the error is a GameAnalyticsError, not the
  // AssetFormatError of a file that is present but does not fit.
  std::filesystem::remove(DataFolder() / "GameAnalyticsSettings.json");
  EXPECT_THROW(GameAnalytics::Initialize(), GameAnalyticsError) << "no settings asset";
}

// A long run keeps the latest calls and sent events in memory, as every recorder does.
TEST_F(GameAnalyticsTest, MemoryKeepsTheLatestCallsAndSentEvents) {
  AddComponent();
  Backend().Configure(Keys(1));
  GameAnalytics::Initialize();
  Step(2);
  ASSERT_TRUE(GameAnalytics::IsInitialized());
  // Five events beyond the limit: both lists must stop at kKeptEntries, and the last id must be
  // that of event total - 1.
  const size_t total = ServiceRecorder::kKeptEntries + 5;
  for (size_t i = 0; i < total; ++i) GameAnalytics::AddDesignEvent("e" + std::to_string(i));
  EXPECT_EQ(Backend().Calls().size(), ServiceRecorder::kKeptEntries);
  EXPECT_EQ(Backend().SentEvents().size(), ServiceRecorder::kKeptEntries);
  EXPECT_EQ(SentIds().back(), "e" + std::to_string(total - 1));
}

TEST_F(GameAnalyticsTest, EventsBeforeInitializeAreDroppedAndThoseDuringTheStartAreSentWhenItStarts) {
  AddComponent();
  // A delay of 3 leaves room to send events while the start is pending: two steps do not finish
  // it, the third does.
  Backend().Configure(Keys(3));
  int started = 0;
  Backend().Started.Subscribe([&] { ++started; });

  // Sent before Initialize, this event is lost for good: it is missing from the sent ids after the
  // start, unlike the two held ones.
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
  // Held events go out in the order they were made, and ahead of any made after the start.
  EXPECT_EQ(SentIds(), (std::vector<std::string>{"first", "second"}));
  const auto starts = Backend().Recording().EntriesOf("SessionStarted");
  ASSERT_EQ(starts.size(), 1u);
  EXPECT_EQ(starts[0]["heldEventsSent"], 2) << "the log says when the held events went out";
  GameAnalytics::AddDesignEvent("third");
  EXPECT_EQ(Backend().Calls().back().outcome, "sent");
  EXPECT_EQ(SentIds(), (std::vector<std::string>{"first", "second", "third"}));
  // More frames after the start must not raise Started again.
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
  // A failed start leaves the backend as if Initialize had not been called, so the second
  // configuration below can start normally.
  EXPECT_FALSE(Backend().InitializeCalled());

  auto second = Keys();
  // Event numbers count from 1: with {2}, "one" is sent, "two" throws and "three" is sent again,
  // so a failure affects its own event alone.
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
  // The keys are given out of alphabetical order, so the expected texts show that fields are
  // recorded in the order of the call.
  const GAFields fields{{"b", "2"}, {"a", "1"}};
  struct Case {
    std::function<void()> call;
    std::string expected;  // the recorded call and arguments
  };
  // The texts also fix how absent values are written: fields given as std::nullopt become null, an
  // empty GAFields becomes {}, and an overload without a score, duration or value has no such
  // member at all. Enumeration values appear by their names.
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
    // Works on a copy, from which the members added by the recorder are taken out. What is left
    // must match the expected text exactly, including the order of the members.
    ordered_json got = Backend().Calls().back().ToJson();
    EXPECT_EQ(got["outcome"], "sent");
    got.erase("service");
    got.erase("outcome");
    got.erase("frame");
    EXPECT_EQ(got.dump(), c.expected);
  }
}

// While no event line is heard a call is recorded and kept without a JSON tree; read back, its entry
// and its arguments are those the same call gives while heard, through the tree.
TEST_F(GameAnalyticsTest, CallsKeptWithoutATreeReadBackAsTheSameCallsMadeWhileHeard) {
  AddComponent();
  Backend().Configure(Keys());
  GameAnalytics::Initialize();
  const GAFields twice{{"b", "2"}, {"a", "1"}, {"b", "3"}};  // first place, last value
  const GAFields escaped{{"quote", "say \"hi\""}, {"name", "Ферма"}};
  // Twenty fields of 40 characters each give 800 characters of values alone, a far larger call
  // than the others in the list.
  GAFields many;
  for (int i = 0; i < 20; ++i) many.emplace_back("k" + std::to_string(i), std::string(40, 'v'));
  // The list mixes fields with a repeated key, text that needs escaping or is not ASCII, absent
  // and empty fields, a negative duration, a float such as 0.1 that has no exact binary form, and
  // two events that the checks reject.
  const std::vector<std::function<void()>> calls = {
      [&] { GameAnalytics::AddAdEvent(GAAdAction::Loaded, GAAdType::RewardedVideo, "unknown", "reward", twice, false); },
      [&] { GameAnalytics::AddAdEvent(GAAdAction::Show, GAAdType::Interstitial, "s", "p", int64_t{-7}, many, true); },
      [&] { GameAnalytics::AddAdEvent(GAAdAction::FailedShow, GAAdType::Banner, "s", "p", GAAdError::UnableToPrecache, escaped, false); },
      [&] { GameAnalytics::AddErrorEvent(GAErrorSeverity::Warning, "disk \"full\"", std::nullopt, false); },
      [&] { GameAnalytics::AddErrorEvent(GAErrorSeverity::Critical, std::nullopt, GAFields{}, false); },
      [&] { GameAnalytics::AddProgressionEvent(GAProgressionStatus::Complete, "3", "", "", 120, twice, false); },
      [&] { GameAnalytics::AddDesignEvent("boot", 0.1f); },
      [&] { GameAnalytics::AddDesignEvent("a::b"); },                                        // invalid
      [&] { GameAnalytics::AddResourceEvent(GAResourceFlowType::Sink, "gems", 2.5f, "boost", "shop"); },  // invalid
  };
  // This first pass runs with no listener and no open event log, so nobody hears the lines. The
  // second pass repeats the same calls with a listener attached.
  for (const auto& call : calls) call();
  std::vector<nlohmann::json> lines;
  const int listener = EventLog::AddListener([&](const nlohmann::json& line) { lines.push_back(line); });
  for (const auto& call : calls) call();
  // The listener holds a reference to the local `lines`, so it must be gone before this test ends.
  EventLog::RemoveListener(listener);

  const size_t n = calls.size();
  const auto entries = Backend().Recording().Entries();  // Initialize, SessionStarted, then the calls twice
  const auto& kept = Backend().Calls();                   // Initialize, then the calls twice
  // With the 9 calls above, the recording holds 2 + 18 entries, the call list 1 + 18 and the
  // listener 9 lines. The different offsets, 2 and 1, come from SessionStarted, which is recorded
  // but is not a call.
  ASSERT_EQ(entries.size(), 2 + 2 * n);
  ASSERT_EQ(kept.size(), 1 + 2 * n);
  ASSERT_EQ(lines.size(), n);
  for (size_t i = 0; i < n; ++i) {
    // Entry 2 + i comes from the unheard pass and 2 + n + i from the heard one. No frame is
    // stepped between the passes, so their frame numbers agree as well.
    EXPECT_EQ(entries[2 + i], entries[2 + n + i]) << i;
    nlohmann::json args = lines[i];
    // The heard line holds the call's arguments beside the members of the log and the recorder.
    // Once those are removed, the rest must equal the arguments read back from the unheard call.
    for (const char* own : {"frame", "time", "source", "event", "kind", "outcome"}) args.erase(own);
    // Converting to nlohmann::json sorts the keys, so this line compares content without order.
    // The check after the loop covers the order.
    EXPECT_EQ(nlohmann::json(kept[1 + i].args), args) << i;
    EXPECT_EQ(kept[1 + i].ToJson(), kept[1 + n + i].ToJson()) << i;
  }
  // The repeated key "b" keeps its first place but takes its last value: b=2, a=1, b=3 reads back
  // as b=3, a=1.
  EXPECT_EQ(kept[1].args.at("fields").dump(), R"({"b":"3","a":"1"})");
}

// The service's own checks: valid events are sent; each invalid one is dropped with one warning that
// names the rule and the value, and counted.
TEST_F(GameAnalyticsTest, EventsAreCheckedAsTheServiceChecksThem) {
  AddComponent();
  auto settings = Keys();
  // With these lists set, resource events must use one of their names; "coins" and "hat" below are
  // refused because they are not in them.
  settings.resourceCurrencies = {"gems"};
  settings.resourceItemTypes = {"boost"};
  Backend().Configure(settings);
  GameAnalytics::Initialize();
  using S = GAProgressionStatus;
  using F = GAResourceFlowType;
  // 64 characters is the longest part accepted: two such parts joined by a colon pass, and one
  // more character makes the part invalid.
  const std::string part64(64, 'a');
  // For an invalid event, `rule` and `value` are pieces of text that the warning must contain, not
  // the whole message.
  struct Case {
    std::function<void()> call;
    const char* rule;  // nullptr: valid
    const char* value;
  };
  // Cases near a limit come in pairs: 0 is a valid business amount and -1 is not, while a resource
  // amount must be above 0. An empty cart type passes, but an empty item type does not.
  const std::vector<Case> cases = {
      // design event ids
      {[] { GameAnalytics::AddDesignEvent("Heartbeat"); }, nullptr, ""},
      {[] { GameAnalytics::AddDesignEvent("a:b c:d-e:f_g.(h)!?:5"); }, nullptr, ""},
      {[&] { GameAnalytics::AddDesignEvent(part64 + ":" + part64); }, nullptr, ""},
      {[] { GameAnalytics::AddDesignEvent(""); }, "each part of a design event id", ""},
      {[] { GameAnalytics::AddDesignEvent("a::b"); }, "each part of a design event id", "a::b"},
      {[] { GameAnalytics::AddDesignEvent("a:"); }, "each part of a design event id", "a:"},
      {[&] { GameAnalytics::AddDesignEvent(part64 + "a"); }, "each part of a design event id", "aaaa"},
      {[] { GameAnalytics::AddDesignEvent("Loading: 50%"); }, "each part of a design event id", "Loading: 50%"},
      {[] { GameAnalytics::AddDesignEvent("a:b:c:d:e:f", 1.0f); }, "at most 5 parts", "a:b:c:d:e:f"},
      // progression
      {[] { GameAnalytics::AddProgressionEvent(S::Start, "1", "", "", std::nullopt, false); }, nullptr, ""},
      {[] { GameAnalytics::AddProgressionEvent(S::Complete, "1", "w", "z", 0, std::nullopt, false); }, nullptr, ""},
      {[] { GameAnalytics::AddProgressionEvent(S::Fail, "1", "w", "", 3, std::nullopt, false); }, nullptr, ""},
      {[] { GameAnalytics::AddProgressionEvent(S::Start, "", "", "", std::nullopt, false); }, "needs progression01", ""},
      {[] { GameAnalytics::AddProgressionEvent(S::Start, "1", "", "z", std::nullopt, false); }, "progression03 needs progression02", "1::z"},
      {[] { GameAnalytics::AddProgressionEvent(S::Undefined, "1", "", "", 0, std::nullopt, false); }, "Start, Complete or Fail", "Undefined"},
      {[] { GameAnalytics::AddProgressionEvent(S::Start, "level/1", "", "", std::nullopt, false); }, "each progression part", "level/1"},
      // business
      {[] { GameAnalytics::AddBusinessEvent("USD", 99, "gems", "pack_1", "shop"); }, nullptr, ""},
      {[] { GameAnalytics::AddBusinessEvent("USD", 0, "gems", "pack_1", ""); }, nullptr, ""},
      {[] { GameAnalytics::AddBusinessEvent("usd", 99, "gems", "pack_1", "shop"); }, "three upper-case letters", "usd"},
      {[] { GameAnalytics::AddBusinessEvent("EURO", 99, "gems", "pack_1", "shop"); }, "three upper-case letters", "EURO"},
      {[] { GameAnalytics::AddBusinessEvent("USD", -1, "gems", "pack_1", "shop"); }, "amount is 0 or more", "-1"},
      {[] { GameAnalytics::AddBusinessEvent("USD", 1, "gems", "pack_1", std::string(33, 'c')); }, "at most 32 characters", "ccc"},
      {[] { GameAnalytics::AddBusinessEvent("USD", 1, "", "pack_1", "shop"); }, "an item type is", ""},
      // resource
      {[] { GameAnalytics::AddResourceEvent(F::Source, "gems", 5, "boost", "daily"); }, nullptr, ""},
      {[] { GameAnalytics::AddResourceEvent(F::Sink, "gems", 0.5f, "boost", "shop"); }, nullptr, ""},
      {[] { GameAnalytics::AddResourceEvent(F::Sink, "gems", 0, "boost", "shop"); }, "amount is above 0", "0"},
      {[] { GameAnalytics::AddResourceEvent(F::Sink, "coins", 1, "boost", "shop"); }, "configured currencies", "coins"},
      {[] { GameAnalytics::AddResourceEvent(F::Sink, "gems", 1, "hat", "shop"); }, "configured item types", "hat"},
      {[] { GameAnalytics::AddResourceEvent(F::Undefined, "gems", 1, "boost", "shop"); }, "Source or Sink", "0"},
  };
  int invalid = 0;
  for (const auto& c : cases) {
    // The count is taken before the call, because warnings of earlier cases stay in the capture;
    // an invalid event must raise it by exactly one.
    const size_t warnings = LogCapture().Count(engine::LogType::Warning, "dropped");
    c.call();
    const auto& last = Backend().Calls().back();
    if (c.rule == nullptr) {
      EXPECT_EQ(last.outcome, "sent") << last.ToJson().dump();
      continue;
    }
    ++invalid;
    EXPECT_EQ(last.outcome, "invalid") << last.ToJson().dump();
    EXPECT_EQ(LogCapture().Count(engine::LogType::Warning, "dropped"), warnings + 1) << c.rule;
    // The warning has to be the newest log entry, so nothing may be logged between the call and
    // this line.
    const std::string warning = LogCapture().Entries().back().message;
    EXPECT_NE(warning.find(c.rule), std::string::npos) << warning;
    // No closing quote is searched for, so `value` may be just the start of what was refused:
    // "aaaa" stands for the part of 65 letters. For an empty value only the opening quote is
    // checked.
    EXPECT_NE(warning.find(std::string("got \"") + c.value), std::string::npos) << warning;
  }
  EXPECT_EQ(Backend().InvalidEvents(), invalid);
  // Every case that is not invalid must have been sent, so an event cannot be lost without being
  // counted.
  EXPECT_EQ(static_cast<int>(Backend().SentEvents().size()), static_cast<int>(cases.size()) - invalid);
}

TEST_F(GameAnalyticsTest, TheShippedSettingsAssetLoadsWithPlaceholderKeys) {
  engine::Resources::SetRoot(engine::testing::AssetsFolder() / "resources");
  // Loads the asset directly, without a component or a start, so a missing file shows as a null
  // pointer here and ends the test before it is read.
  auto shipped = engine::Resources::Load<GameAnalyticsSettings>(GameAnalyticsSettings::ResourceName);
  ASSERT_NE(shipped, nullptr);
  EXPECT_FALSE(shipped->gameKey.empty());
  EXPECT_FALSE(shipped->secretKey.empty());
  EXPECT_FALSE(shipped->failStart);
}

// Needs no engine, so it is a plain TEST without the fixture. A number that names no member is
// given back as its digits, with its sign, so 9 gives "9" and -1 gives "-1" instead of an empty
// name.
TEST(GameAnalyticsEnums, MemberNamesAndNumbersOutsideTheEnumeration) {
  EXPECT_EQ(GAEnumName(GAAdAction::Loaded), "Loaded");
  EXPECT_EQ(GAEnumName(GAAdError::UnableToPrecache), "UnableToPrecache");
  EXPECT_EQ(GAEnumName(GAErrorSeverity::Undefined), "Undefined");
  EXPECT_EQ(GAEnumName(static_cast<GAAdType>(9)), "9");
  EXPECT_EQ(GAEnumName(static_cast<GAProgressionStatus>(-1)), "-1");
}

}  // namespace
}  // namespace platform
