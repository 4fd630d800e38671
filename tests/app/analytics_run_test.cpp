// Analytics as a run of the real executable sends it, read from its --events log the way a user of the
// SDK reads it: the services' start at boot, the level's progression events, nothing the service would
// refuse, no credential in the clear, and the same log for the same seed.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/engine_fixture.hpp"

namespace app {
namespace {

using nlohmann::json;

std::string ReadText(const std::filesystem::path& file) {
  std::ifstream in(file);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

std::vector<json> ReadEvents(const std::filesystem::path& file) {
  std::vector<json> events;
  std::ifstream in(file);
  for (std::string line; std::getline(in, line);)
    if (!line.empty()) events.push_back(json::parse(line));
  return events;
}

std::vector<json> Lines(const std::vector<json>& all, const std::string& source, const std::string& event) {
  std::vector<json> out;
  for (const auto& e : all)
    if (e["source"] == source && e["event"] == event) out.push_back(e);
  return out;
}

// "MM/dd/yyyy HH:mm:ss" of the fixed epoch (1 January 2026) plus `seconds`, under one hour.
std::string EpochPlus(double seconds) {
  const auto whole = static_cast<int>(seconds);
  char text[32];
  std::snprintf(text, sizeof text, "01/01/2026 00:%02d:%02d", whole / 60, whole % 60);
  return text;
}

class AnalyticsRun : public ::testing::Test {
 protected:
  // Level 1 played by the built-in player with the shipped settings; returns the exit status.
  int PlayLevelOne(const std::string& name) {
    const auto data = dir.Path() / name;
    std::filesystem::create_directories(data);
    const std::string command = std::string(VEXO_FARM_BINARY) +
                                " --headless --no-draw --autoplay --seed 1 --seconds 600 --quit-after-level 1 --data '" +
                                data.string() + "' --events '" + Events(name).string() + "' > '" + Output(name).string() +
                                "' 2>&1";
    return std::system(command.c_str());
  }
  std::filesystem::path Events(const std::string& name) const { return dir.Path() / (name + ".jsonl"); }
  std::filesystem::path Output(const std::string& name) const { return dir.Path() / (name + ".log"); }

  engine::testing::TempDir dir;
};

TEST_F(AnalyticsRun, LevelOneIsReportedFromBootToCompletionTheSameWayForTheSameSeed) {
  ASSERT_EQ(PlayLevelOne("a"), 0) << ReadText(Output("a"));
  const std::vector<json> events = ReadEvents(Events("a"));

  // The boot starts both services; their credentials show as "***".
  const auto gaStart = Lines(events, "gameanalytics", "Initialize");
  ASSERT_EQ(gaStart.size(), 1u);
  EXPECT_EQ(gaStart[0]["object"], "GameAnalytics");
  EXPECT_EQ(gaStart[0]["gameKey"], "***");
  EXPECT_EQ(gaStart[0]["secretKey"], "***");
  EXPECT_EQ(Lines(events, "gameanalytics", "SessionStarted").size(), 1u);
  const auto fbStart = Lines(events, "facebook", "Init");
  ASSERT_EQ(fbStart.size(), 1u);
  EXPECT_EQ(fbStart[0]["appId"], "***");
  EXPECT_EQ(fbStart[0]["clientToken"], "***");
  EXPECT_EQ(Lines(events, "facebook", "ActivateApp").size(), 1u);

  // Level 1 starts, then completes: a progression event each, stamped with game time from the epoch.
  const auto progression = Lines(events, "gameanalytics", "AddProgressionEvent");
  ASSERT_EQ(progression.size(), 2u) << json(progression).dump();
  const char* statuses[] = {"Start", "Complete"};
  for (size_t i = 0; i < 2; ++i) {
    const auto& e = progression[i];
    EXPECT_EQ(e["progressionStatus"], statuses[i]);
    EXPECT_EQ(e["progression01"], "1");
    EXPECT_EQ(e["outcome"], "sent");
    EXPECT_EQ(e["fields"]["missionID"], "1");
    EXPECT_EQ(e["fields"]["timestamp"], EpochPlus(e["time"].get<double>())) << e.dump();
  }
  EXPECT_GT(progression[1]["time"].get<double>(), progression[0]["time"].get<double>() + 5);
  const auto achieved = Lines(events, "facebook", "LogAppEvent");
  ASSERT_EQ(achieved.size(), 2u);
  EXPECT_EQ(achieved[0]["parameters"]["fb_description"], "Level Started");
  EXPECT_EQ(achieved[1]["parameters"]["fb_description"], "Level Complete");
  EXPECT_EQ(achieved[1]["parameters"]["fb_level"], "1");

  // Every call reached its service: none refused, dropped or failed, and no warning of the service.
  for (const auto& e : events) {
    if (e["source"] != "gameanalytics" && e["source"] != "facebook") continue;
    EXPECT_TRUE(!e.contains("outcome") || e["outcome"] == "sent" || e["outcome"] == "ok" ||
                e["outcome"] == "starting" || e["outcome"] == "started")
        << e.dump();
  }
  const std::string output = ReadText(Output("a"));
  EXPECT_EQ(output.find("GameAnalytics:"), std::string::npos) << output;

  // No credential of the shipped settings appears in the clear.
  const std::string log = ReadText(Events("a"));
  const std::filesystem::path resources = std::filesystem::path(VEXO_SOURCE_DIR) / "assets" / "resources";
  const std::pair<const char*, const char*> credentials[] = {{"GameAnalyticsSettings.json", "gameKey"},
                                                             {"GameAnalyticsSettings.json", "secretKey"},
                                                             {"FacebookSettings.json", "appId"},
                                                             {"FacebookSettings.json", "clientToken"},
                                                             {"IronSourceSettings.json", "appKey"}};
  for (const auto& [file, field] : credentials) {
    const std::string value = json::parse(ReadText(resources / file))[field];
    ASSERT_FALSE(value.empty()) << file << " " << field;
    EXPECT_EQ(log.find(value), std::string::npos) << file << " " << field << " is in the events log";
  }

  // A second run with the same seed writes the same log, line for line.
  ASSERT_EQ(PlayLevelOne("b"), 0) << ReadText(Output("b"));
  const std::vector<json> again = ReadEvents(Events("b"));
  ASSERT_EQ(again.size(), events.size());
  for (size_t i = 0; i < events.size(); ++i) ASSERT_EQ(again[i], events[i]) << "line " << i + 1;
}

}  // namespace
}  // namespace app
