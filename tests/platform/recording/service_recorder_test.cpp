// The stand-ins' one recording helper: every entry reaches the run's event log under its source, with
// its kind and outcome; links and haptic patterns are recorded the same way.
#include "platform/recording/service_recorder.hpp"

#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "engine/app/application.hpp"
#include "platform/events/event_log.hpp"
#include "platform/haptics/haptics.hpp"
#include "platform/recording/link_recording.hpp"
#include "tests/support/engine_fixture.hpp"

namespace platform {
namespace {

// Gathers every event line heard while a test runs into lines, so a test can compare what was
// logged with what a recorder kept.
class ServiceRecorderTest : public engine::testing::EngineFixture {
 protected:
  ServiceRecorderTest() {
    // The listener captures this, so it has to be gone before the fixture is; the number returned
    // here is what RemoveListener needs for that.
    _listener = EventLog::AddListener([this](const nlohmann::json& line) { lines.push_back(line); });
  }
  ~ServiceRecorderTest() override {
    EventLog::RemoveListener(_listener);
    engine::Application::SetOpenURLListener({});
  }
  std::vector<nlohmann::json> lines;

 private:
  int _listener = 0;
};

TEST_F(ServiceRecorderTest, EveryEntryGoesToTheEventLogUnderItsSourceWithKindAndOutcome) {
  ServiceRecorder recording{"ironsource"};
  Step(3);
  // Mask turns a non-empty value into "***" but leaves an empty one empty, so the log still tells
  // a key that was set from one that was not.
  recording.Call("Init", {{"appKey", ServiceRecorder::Mask("s3cret")}, {"empty", ServiceRecorder::Mask("")}}, "started");
  recording.Notification("InterstitialAdReady", {{"instanceId", "i-1"}});
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0]["source"], "ironsource");
  EXPECT_EQ(lines[0]["event"], "Init");
  EXPECT_EQ(lines[0]["kind"], "call");
  EXPECT_EQ(lines[0]["outcome"], "started");
  EXPECT_EQ(lines[0]["appKey"], "***");
  EXPECT_EQ(lines[0]["empty"], "");
  EXPECT_EQ(lines[0]["frame"], engine::Time::FrameCount());
  EXPECT_EQ(lines[1]["kind"], "notification");
  EXPECT_EQ(lines[1]["instanceId"], "i-1");
  // Checked with contains, because indexing a non-const json object by a missing key would add
  // that key as null.
  EXPECT_FALSE(lines[1].contains("outcome"));
  EXPECT_EQ(recording.Count("Init"), 1);
  EXPECT_EQ(recording.EntriesOf("InterstitialAdReady").size(), 1u);
  // The whole line is searched as text, so the unmasked value would be found under any field, not
  // just appKey.
  for (const auto& line : lines) EXPECT_EQ(line.dump().find("s3cret"), std::string::npos);
}

TEST_F(ServiceRecorderTest, MemoryKeepsTheLatestEntriesWhileTheLogGetsEveryOne) {
  ServiceRecorder recording{"haptics"};
  // With n counting from 0 and five entries too many, 0 to 4 fall out of memory and the oldest one
  // kept has n equal to 5.
  const size_t total = ServiceRecorder::kKeptEntries + 5;
  for (size_t i = 0; i < total; ++i) recording.Call("Play", {{"n", i}}, "played");
  EXPECT_EQ(recording.Entries().size(), ServiceRecorder::kKeptEntries);
  EXPECT_EQ(recording.Entries().front()["n"], 5);
  EXPECT_EQ(lines.size(), total);
}

TEST_F(ServiceRecorderTest, APlainCallKeepsAndLogsWhatTheSameCallThroughATreeDoes) {
  // Both recorders share a source, and no frame passes between the paired calls, so whole lines
  // can be compared, the frame number included.
  ServiceRecorder plain{"haptics"}, tree{"haptics"};
  Step(2);
  plain.CallPlain("Play", {{"pattern", "Success"}, {"n", 3}}, "played");
  tree.Call("Play", {{"pattern", "Success"}, {"n", 3}}, "played");
  plain.CallPlain("Play", {{"outcome", "mine"}});  // the recorder's own key: it goes through the tree
  tree.Call("Play", {{"outcome", "mine"}});
  const std::array<PlainField, 2> rewarded{{{"placement", "Shop"}, {"amount", 5}}};
  plain.NotificationPlain("RewardedVideoAdRewarded", rewarded);
  tree.Notification("RewardedVideoAdRewarded", {{"placement", "Shop"}, {"amount", 5}});
  ASSERT_EQ(lines.size(), 6u);
  EXPECT_EQ(lines[0], lines[1]);
  EXPECT_EQ(lines[2], lines[3]);
  EXPECT_EQ(lines[4], lines[5]);
  EXPECT_EQ(plain.Entries(), tree.Entries());
  EXPECT_EQ(plain.Entries()[0]["frame"], engine::Time::FrameCount());
  // Its slots are reused oldest first once full.
  for (size_t i = 0; i < ServiceRecorder::kKeptEntries + 1; ++i) plain.CallPlain("Play", {{"n", i}}, "played");
  // The three entries from above and n = 0 have been overwritten, which leaves n = 1 up to
  // kKeptEntries in order.
  ASSERT_EQ(plain.Entries().size(), ServiceRecorder::kKeptEntries);
  EXPECT_EQ(plain.Entries().front()["n"], 1);
  EXPECT_EQ(plain.Entries().back()["n"], ServiceRecorder::kKeptEntries);
}

// With no event line heard, an entry is written straight from the caller's fields; it must read as
// the one written through a tree while a line is heard.
class UnheardRecorderTest : public engine::testing::EngineFixture {};

TEST_F(UnheardRecorderTest, EntriesWrittenWithoutATreeReadAsThoseWrittenThroughOne) {
  Step(2);
  ServiceRecorder unheard{"gameanalytics"}, heard{"gameanalytics"};
  // Records the same entry twice, first with nobody listening and then with a listener that does
  // nothing except make the log heard. Removing it afterwards lets the next use start unheard
  // again. A failed ASSERT here leaves only the lambda, not the test.
  auto both = [&](auto record) {
    ASSERT_FALSE(EventLog::IsHeard());
    record(unheard);
    const int listener = EventLog::AddListener([](const nlohmann::json&) {});
    record(heard);
    EventLog::RemoveListener(listener);
  };
  both([](ServiceRecorder& r) {
    r.Call("AddAdEvent",
           {{"zeta", 1}, {"alpha", {{"b", "x"}, {"a", {1, {{"d", 2.5}, {"c", nullptr}}}}}}, {"kind", "theirs"}, {"on", true}},
           "sent");
  });
  both([](ServiceRecorder& r) { r.Notification("Closed", {{"outcome", "kept"}, {"ферма", "да"}}); });
  both([](ServiceRecorder& r) { r.Call("Quoted", {{"k\"ey", "v"}, {"text", "a \"b\"\n"}}); });  // escaped: through a tree
  both([](ServiceRecorder& r) {
    // An ordered_json keeps insertion order, so "y" comes before "b" here, while the entry read
    // back has its keys sorted and starts with "b". The float 0.1f widens to a double that is not
    // exactly 0.1, and both ways must write the same digits for it.
    nlohmann::ordered_json ordered{{"z", 1}, {"a", {{"y", 0.1f}, {"b", "c"}}}, {"mergeFields", false}};
    r.CallOrdered("AddDesignEvent", ordered, "held");
  });
  // A bare number in place of an object of fields must also give equal entries both ways.
  both([](ServiceRecorder& r) { r.Call("NotAnObject", 7); });
  const auto expected = heard.Entries();
  ASSERT_EQ(expected.size(), 5u);
  EXPECT_EQ(unheard.Entries(), expected);
  EXPECT_EQ(expected[0]["kind"], "call") << "the recorder's own keys win over the caller's";
  EXPECT_EQ(expected[1]["outcome"], "kept") << "a notification has no outcome of its own";
  EXPECT_EQ(expected[3]["a"].begin().key(), "b");

  unheard.Clear();
  unheard.Call("After", {{"n", 1}});
  ASSERT_EQ(unheard.Entries().size(), 1u);
  EXPECT_EQ(unheard.Entries()[0]["event"], "After");
}

TEST_F(ServiceRecorderTest, LinksAndHapticPatternsAreRecorded) {
  RecordLinkOpening();
  engine::Application::OpenURL("https://vexo.games");
  // A refused link is still logged, with "refused" as its outcome.
  engine::Application::OpenURL("file:///etc/passwd");
  Haptics::Play(HapticPattern::Success);
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0]["source"], "openurl");
  EXPECT_EQ(lines[0]["url"], "https://vexo.games");
  EXPECT_EQ(lines[0]["outcome"], "opened");
  EXPECT_EQ(lines[1]["outcome"], "refused");
  EXPECT_EQ(lines[2]["source"], "haptics");
  EXPECT_EQ(lines[2]["pattern"], "Success");
  engine::Application::ClearOpenedURLs();
  Haptics::ClearRecording();
}

}  // namespace
}  // namespace platform
