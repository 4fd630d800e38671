// End-to-end runs of the real executable with the built-in player: headless, fixed dt, nothing drawn.
// They read the run's --events log and its save file.
#include <gtest/gtest.h>

#include <cstdlib>
#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "platform/savefile/save_file.hpp"
#include "tests/support/engine_fixture.hpp"

namespace app {
namespace {

using nlohmann::json;

std::vector<json> ReadEvents(const std::filesystem::path& file) {
  std::vector<json> events;
  std::ifstream in(file);
  for (std::string line; std::getline(in, line);)
    if (!line.empty()) events.push_back(json::parse(line));
  return events;
}

std::vector<json> GameEvents(const std::vector<json>& all, const std::string& event) {
  std::vector<json> out;
  for (const auto& e : all)
    if (e["source"] == "game" && e["event"] == event) out.push_back(e);
  return out;
}

// Game time at which a scene finished loading (the first time).
double LoadedAt(const std::vector<json>& all, const std::string& scene) {
  for (const auto& e : GameEvents(all, "SceneLoaded"))
    if (e["scene"] == scene) return e["time"].get<double>();
  ADD_FAILURE() << scene << " never loaded";
  return 0;
}

class AutoplayRun : public ::testing::Test {
 protected:
  // Runs vexo-farm with the built-in player on `data`; the events go to `events`.
  int Run(const std::filesystem::path& data, const std::filesystem::path& events, const std::string& extra) {
    std::string command = std::string(VEXO_FARM_BINARY) + " --headless --no-draw --autoplay --data '" + data.string() +
                          "' --events '" + events.string() + "' " + extra + " > '" + (data / "run.log").string() + "' 2>&1";
    return std::system(command.c_str());
  }
  // A saved whole number; `absent` when the run never saved it.
  int SavedInt(const std::filesystem::path& data, const std::string& key, int absent) {
    platform::SaveFile::Open(data / "savefile.sqlite");
    int value = platform::SaveFile::Load(key, absent);
    platform::SaveFile::Close();
    return value;
  }
  engine::testing::TempDir dir;
};

TEST_F(AutoplayRun, TheSameSeedGivesTheSameEvents) {
  std::filesystem::create_directories(dir.Path() / "a");
  std::filesystem::create_directories(dir.Path() / "b");
  ASSERT_EQ(Run(dir.Path() / "a", dir.Path() / "a.jsonl", "--seed 7 --seconds 30"), 0);
  ASSERT_EQ(Run(dir.Path() / "b", dir.Path() / "b.jsonl", "--seed 7 --seconds 30"), 0);
  std::vector<json> a = ReadEvents(dir.Path() / "a.jsonl"), b = ReadEvents(dir.Path() / "b.jsonl");
  ASSERT_FALSE(GameEvents(a, "ObjectPainted").empty()) << "the player painted nothing in 30 s";
  ASSERT_EQ(a.size(), b.size());
  for (size_t i = 0; i < a.size(); ++i) ASSERT_EQ(a[i], b[i]) << "line " << i + 1;
}

// The whole road: levels 1 to 3 from a fresh data folder, each ended by tapping its level-complete
// button; the save then holds level 4.
TEST_F(AutoplayRun, CompletesLevelsOneToThreeAndSavesLevelFour) {
  const auto mix = dir.Path() / "mix.wav";
  ASSERT_EQ(Run(dir.Path(), dir.Path() / "e.jsonl", "--seed 1 --seconds 3600 --quit-after-level 3 --audio-out '" + mix.string() + "'"), 0);
  std::vector<json> events = ReadEvents(dir.Path() / "e.jsonl");
  auto completed = GameEvents(events, "LevelCompleted");
  ASSERT_EQ(completed.size(), 3u);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(completed[static_cast<size_t>(i)]["level"], i + 1);
  EXPECT_EQ(SavedInt(dir.Path(), "CurrentUserGameLevel", 0), 4);
  // The character never flickers between standing, running and painting (near a grazing animal it
  // holds still): at most five changes of state in any second.
  auto states = GameEvents(events, "PlayerState");
  for (size_t i = 5; i < states.size(); ++i)
    EXPECT_GT(states[i]["time"].get<double>() - states[i - 5]["time"].get<double>(), 1.0)
        << "six changes of state from " << states[i - 5]["time"] << " s";
  // Each level-complete screen stays up a while before its button is tapped.
  for (const auto& done : completed)
    for (const auto& e : events)
      if (e["source"] == "autoplay" && e["event"] == "Tap" && e.value("level", 0) == done["level"]) {
        EXPECT_GE(e["time"].get<double>() - done["time"].get<double>(), 1.0) << "level " << done["level"];
        break;
      }
  // The mix holds the ambient loop, the footsteps and the spray, never the last two at once.
  const std::string analyse = "python3 '" + std::string(VEXO_SOURCE_DIR) + "/scripts/analyse_mix.py' '" + mix.string() +
                              "' > '" + (dir.Path() / "mix.txt").string() + "'";
  EXPECT_EQ(std::system(analyse.c_str()), 0) << std::ifstream(dir.Path() / "mix.txt").rdbuf();
  // Nothing of the levels fails on the way (a template wired to a missing part reports it here).
  std::ifstream log(dir.Path() / "run.log");
  for (std::string line; std::getline(log, line);) EXPECT_EQ(line.find("exception:"), std::string::npos) << line;
}

// Quit in the middle of level 1, after a window was paid and objects painted; the next run finds them
// painted and paid, and finishes the level sooner than a fresh run.
TEST_F(AutoplayRun, AResumedLevelKeepsItsPaintAndPaymentsAndEndsSooner) {
  const auto fresh = dir.Path() / "fresh", resumed = dir.Path() / "resumed";
  std::filesystem::create_directories(fresh);
  std::filesystem::create_directories(resumed);
  ASSERT_EQ(Run(fresh, dir.Path() / "fresh.jsonl", "--seed 1 --seconds 120"), 0);
  std::vector<json> whole = ReadEvents(dir.Path() / "fresh.jsonl");
  auto completed = GameEvents(whole, "LevelCompleted");
  auto paid = GameEvents(whole, "WindowPaid");
  ASSERT_FALSE(completed.empty()) << "a fresh run completes level 1 within 120 s";
  ASSERT_FALSE(paid.empty());
  const double freshLevelTime = completed[0]["time"].get<double>() - LoadedAt(whole, "Level01");

  // The first part: quit a little after the first window was paid.
  const double quitAt = paid[0]["time"].get<double>() + 4;
  ASSERT_EQ(Run(resumed, dir.Path() / "part1.jsonl", "--seed 1 --seconds " + std::to_string(quitAt)), 0);
  std::vector<json> part1 = ReadEvents(dir.Path() / "part1.jsonl");
  ASSERT_TRUE(GameEvents(part1, "LevelCompleted").empty());
  std::vector<std::string> painted;
  for (const auto& e : GameEvents(part1, "ObjectPainted")) painted.push_back(e["object"]);
  ASSERT_FALSE(painted.empty());
  ASSERT_FALSE(GameEvents(part1, "WindowPaid").empty());
  EXPECT_EQ(SavedInt(resumed, "CurrentUserGameLevel", 1), 1);  // still level 1 (1 is the default)

  // Started again on the same data.
  ASSERT_EQ(Run(resumed, dir.Path() / "part2.jsonl", "--seed 1 --seconds 120"), 0);
  std::vector<json> part2 = ReadEvents(dir.Path() / "part2.jsonl");
  for (const auto& name : painted) {
    bool restored = false;
    for (const auto& e : part2) {
      if (e["event"] == "LevelCompleted") break;  // the next level may have objects of the same name
      if (e["event"] == "ObjectPainted" && e["object"] == name) restored = e["restored"].get<bool>();
    }
    EXPECT_TRUE(restored) << name << " comes back painted";
  }
  EXPECT_TRUE(GameEvents(part2, "WindowPaid").empty() ||
              GameEvents(part2, "WindowPaid")[0]["id"] != paid[0]["id"])
      << "the paid window is not paid again";
  auto again = GameEvents(part2, "LevelCompleted");
  ASSERT_FALSE(again.empty());
  const double resumedLevelTime = again[0]["time"].get<double>() - LoadedAt(part2, "Level01");
  EXPECT_LT(resumedLevelTime, freshLevelTime - 5) << "fresh " << freshLevelTime << " s, resumed " << resumedLevelTime << " s";
}

// Level 3 played through: the built-in player paints (each painted object's icons go), stands on the
// rewarded-video pad once it offers a video and takes the offer (the video's close grants the reward),
// and the animals of the last zone wander until the level is completed.
TEST_F(AutoplayRun, LevelThreeShowsIconsRemovedTheRewardedPadsStatesAndWanderingAnimals) {
  const auto data = dir.Path() / "three";
  std::filesystem::create_directories(data);
  platform::SaveFile::Open(data / "savefile.sqlite");
  platform::SaveFile::Save("CurrentUserGameLevel", 3);
  platform::SaveFile::Close();
  ASSERT_EQ(Run(data, dir.Path() / "three.jsonl", "--seed 3 --seconds 300 --quit-after-level 3"), 0);
  std::vector<json> events = ReadEvents(dir.Path() / "three.jsonl");
  LoadedAt(events, "Level03");

  std::vector<std::string> states;
  for (const auto& e : GameEvents(events, "AdPadState")) states.push_back(e["state"]);
  const std::vector<std::string> offer = {"WaitTimer", "WaitAvailableAd", "AvailableForStart", "PrepareForShowAds",
                                          "ShowingAds", "Reward"};
  ASSERT_GE(states.size(), offer.size()) << "the pad's states: " << json(states).dump();
  EXPECT_EQ(std::vector<std::string>(states.begin(), states.begin() + static_cast<long>(offer.size())), offer);

  std::vector<std::string> painted, removed;
  for (const auto& e : GameEvents(events, "ObjectPainted")) painted.push_back(e["object"]);
  for (const auto& e : GameEvents(events, "IconsRemoved")) removed.push_back(e["object"]);
  ASSERT_FALSE(painted.empty());
  removed.erase(std::remove(removed.begin(), removed.end(), "RescueObject"), removed.end());
  EXPECT_EQ(removed, painted) << "each painted object loses its icons as it is painted";

  std::set<std::string> animals;
  for (const auto& e : GameEvents(events, "AnimalTarget")) animals.insert(e["animal"]);
  EXPECT_EQ(animals, (std::set<std::string>{"Cow", "Sheep"}));
  EXPECT_GE(GameEvents(events, "AnimalTarget").size(), 4u) << "each animal chooses new targets";
  auto completed = GameEvents(events, "LevelCompleted");
  ASSERT_FALSE(completed.empty()) << "level 3 is completed";
  EXPECT_EQ(completed[0]["level"], 3);
}

// A rewarded video that fails to show leaves its offer up: the built-in player closes it with X, as a
// person would, leaves that pad alone, and finishes the level.
TEST_F(AutoplayRun, AnOfferWhoseVideoFailsIsClosedAndTheLevelStillEnds) {
  const auto data = dir.Path() / "two";
  std::filesystem::create_directories(data);
  platform::SaveFile::Open(data / "savefile.sqlite");
  platform::SaveFile::Save("CurrentUserGameLevel", 2);
  platform::SaveFile::Close();
  const auto scenario = dir.Path() / "no-video.json";
  { std::ofstream(scenario) << R"({"ironsource": {"rewardedVideoShowError": {"code": 520, "description": "no video"}}})"; }
  ASSERT_EQ(Run(data, dir.Path() / "two.jsonl",
                "--seed 1 --seconds 200 --quit-after-level 2 --platform-scenario '" + scenario.string() + "'"),
            0);
  std::vector<json> events = ReadEvents(dir.Path() / "two.jsonl");
  std::vector<std::string> states;
  for (const auto& e : GameEvents(events, "AdPadState")) states.push_back(e["state"]);
  auto failed = std::find(states.begin(), states.end(), "RewardError");
  ASSERT_NE(failed, states.end()) << "the video was never tried: " << json(states).dump();
  EXPECT_EQ(std::count(states.begin(), states.end(), "RewardError"), 1) << "tried again: " << json(states).dump();
  EXPECT_NE(std::find(failed, states.end(), "WaitTimer"), states.end()) << "the offer was never closed";
  bool closed = false;
  for (const auto& e : events) closed = closed || (e["source"] == "autoplay" && e.contains("close"));
  EXPECT_TRUE(closed) << "the built-in player never tapped the offer's close button";
  auto completed = GameEvents(events, "LevelCompleted");
  ASSERT_FALSE(completed.empty()) << "level 2 is completed";
  EXPECT_EQ(completed[0]["level"], 2);
}

}  // namespace
}  // namespace app
