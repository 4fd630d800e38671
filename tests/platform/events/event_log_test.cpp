#include "platform/events/event_log.hpp"

#include <gtest/gtest.h>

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

}  // namespace
}  // namespace platform
