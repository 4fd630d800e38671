#include "platform/events/event_log.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <string>
#include <vector>

#include "tests/support/engine_fixture.hpp"

namespace platform {
namespace {

std::vector<nlohmann::json> ReadLines(const std::filesystem::path& file) {
  std::ifstream in(file);
  std::vector<nlohmann::json> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line));
  return lines;
}

class EventLogTest : public engine::testing::EngineFixture {
 protected:
  void TearDown() override {
    EventLog::Close();
    EngineFixture::TearDown();
  }
  engine::testing::TempDir dir;
};

TEST_F(EventLogTest, EachEventIsOneFlushedLineWithFrameTimeSourceAndFields) {
  std::string error;
  ASSERT_TRUE(EventLog::Open(dir.Path() / "e.jsonl", error)) << error;
  Step(3);
  EventLog::Write("game", "ZoneOpened", {{"zone", "Zone02"}, {"frame", "not mine"}});
  // Flushed at once: readable before the log is closed (a killed run keeps it).
  auto lines = ReadLines(dir.Path() / "e.jsonl");
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0]["frame"], engine::Time::FrameCount());
  EXPECT_DOUBLE_EQ(lines[0]["time"].get<double>(), engine::Time::UnscaledTime());
  EXPECT_EQ(lines[0]["source"], "game");
  EXPECT_EQ(lines[0]["event"], "ZoneOpened");
  EXPECT_EQ(lines[0]["zone"], "Zone02");
  EXPECT_EQ(lines[0].begin().key(), "event");  // object keys are sorted; the fixed four are all there
  EXPECT_EQ(lines[0].size(), 5u);
}

// A line written without a JSON tree is the very text the tree writes, for every kind of value, keys
// in any order, and for the fields the plain writer declines (they go through the tree).
TEST_F(EventLogTest, APlainLineIsTheTextOfTheSameLineWrittenThroughTheTree) {
  std::string error;
  ASSERT_TRUE(EventLog::Open(dir.Path() / "e.jsonl", error)) << error;
  Step(2);
  const std::vector<PlainField> members = {{"z", "last"}, {"a", 1}, {"none", nullptr}};
  const std::vector<PlainField> declining = {{"quote", "say \"hi\""}};
  const std::vector<std::vector<PlainField>> cases = {
      {},
      {{"pattern", "Selection"}, {"kind", "call"}, {"outcome", "played"}},
      {{"z", 1}, {"a", -7LL}, {"m", true}, {"b", false}, {"size", size_t{3}}},
      {{"whole", 13.0}, {"small", 1e-05}, {"third", 1.0 / 3.0}, {"big", 1e300}, {"neg", -0.5}},
      {{"nan", std::nan("")}, {"frame", "not mine"}, {"event", "not mine"}},
      {{"quote", "say \"hi\""}, {"back\\slash", "x"}, {"tab", "a\tb"}, {"utf8", "\xd0\xb4\xd0\xb0"}, {"bad", "\xff"}},
      {{"twice", 1}, {"twice", 2}},
      {{"fields", members}, {"empty", std::span<const PlainField>()}, {"null", nullptr}},
      {{"fields", declining}, {"after", 1}},  // a member the writer declines: the whole line goes through the tree
  };
  for (const auto& fields : cases) {
    EventLog::WritePlain("haptics", "Play", fields);
    EventLog::Write("haptics", "Play", PlainFieldsToJson(fields));
  }
  EventLog::Close();
  std::ifstream in(dir.Path() / "e.jsonl");
  std::vector<std::string> text;
  for (std::string line; std::getline(in, line);) text.push_back(line);
  ASSERT_EQ(text.size(), 2 * cases.size());
  for (size_t i = 0; i < cases.size(); ++i) EXPECT_EQ(text[2 * i], text[2 * i + 1]) << "case " << i;
  EXPECT_EQ(EventLog::LineCount(), static_cast<long long>(text.size()));
}

TEST_F(EventLogTest, ListenersHearWithoutAFileAndMayLeaveWhileCalled) {
  std::vector<std::string> heard;
  int id = 0;
  id = EventLog::AddListener([&](const nlohmann::json& line) {
    heard.push_back(line["event"]);
    EventLog::RemoveListener(id);
  });
  EventLog::Write("ads", "ShowRewardedVideo");
  EventLog::Write("ads", "Closed");
  EXPECT_EQ(heard, std::vector<std::string>{"ShowRewardedVideo"});
}

TEST_F(EventLogTest, AFolderThatCannotBeWrittenIsAnError) {
  std::string error;
  EXPECT_FALSE(EventLog::Open(dir.Path() / "missing" / "e.jsonl", error));
  EXPECT_NE(error.find("missing"), std::string::npos);
  EXPECT_FALSE(EventLog::IsOpen());
}

// A log whose lines stop reaching the disk (a full disk, here the full device) is closed with an error,
// and its close says the log is incomplete, so the run can fail instead of ending as if all was written.
TEST_F(EventLogTest, ALogThatCouldNotTakeALineClosesAsIncomplete) {
  std::string error;
  ASSERT_TRUE(EventLog::Open(dir.Path() / "e.jsonl", error)) << error;
  EventLog::Write("ads", "Shown");
  EXPECT_TRUE(EventLog::Close()) << "every line was written";
  ASSERT_TRUE(EventLog::Open("/dev/full", error)) << error;
  EventLog::Write("ads", "Shown");
  EXPECT_FALSE(EventLog::IsOpen());
  EXPECT_FALSE(EventLog::Close());
  ASSERT_TRUE(EventLog::Open(dir.Path() / "f.jsonl", error)) << error;
  EXPECT_TRUE(EventLog::Close()) << "a new log starts whole";
}

}  // namespace
}  // namespace platform
