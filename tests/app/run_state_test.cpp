// A later run in the same process plays exactly as the first: whatever a run keeps in the process (a
// store, a list, a queue, a switch, a cache) goes with it, through the one reset of the run state
// (engine/core/run_state.hpp). A store that the next run still sees changes what that run does, writes
// or logs, and this test fails.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/autoplay.hpp"
#include "app/build_manifest.hpp"
#include "engine/app/application.hpp"
#include "engine/app/random.hpp"
#include "engine/log/sinks.hpp"
#include "engine/loop/app_runner.hpp"
#include "engine/render/screen.hpp"
#include "platform/events/event_log.hpp"
#include "tests/support/engine_fixture.hpp"

namespace app {
namespace {

struct RunRecord {
  std::vector<std::string> events;  // the event log's lines
  std::vector<std::string> log;     // every line logged
  std::string hierarchy;            // the scene tree at the end
};

// `seconds` of the real build played by the built-in player, as vexo-farm plays it, in its own data
// folder; the runner's end forgets the run's state.
RunRecord Play(const std::filesystem::path& data, double seconds) {
  RunRecord record;
  auto capture = std::make_shared<engine::CaptureSink>();
  engine::Log::SetSinks({capture});
  engine::ApplicationSettings settings;
  settings.persistentDataPath = data;
  engine::Application::Configure(settings);
  engine::Random::InitState(1);
  engine::Screen::SetResolution(1080, 1920);
  const int listener = platform::EventLog::AddListener([&](const nlohmann::json& line) { record.events.push_back(line.dump()); });
  {
    engine::AppRunner runner(MakeBuildManifest());
    Autoplay autoplay(1);
    autoplay.Attach(runner.GetWorld());
    runner.Start();
    runner.RunSeconds(seconds, 1.0f / 60.0f);
    record.hierarchy = runner.GetWorld().DescribeHierarchy();
    runner.Quit();
  }
  platform::EventLog::RemoveListener(listener);
  for (const auto& e : capture->Entries()) record.log.push_back(e.message);
  engine::Log::ResetSinks();
  return record;
}

// The first line where two records differ, for the failure message.
std::string FirstDifference(const std::vector<std::string>& a, const std::vector<std::string>& b) {
  for (size_t i = 0; i < a.size() || i < b.size(); ++i) {
    const std::string first = i < a.size() ? a[i] : "(none)", second = i < b.size() ? b[i] : "(none)";
    if (first != second) return "line " + std::to_string(i) + ":\n  first run:  " + first + "\n  second run: " + second;
  }
  return "";
}

// Two minutes take the game through level 1 into level 3. Between the two, a run that ends while the
// SDK is still starting (requests, queues and loads half done) and a run that ends inside level 1.
TEST(RunState, ALaterRunInTheProcessPlaysAsTheFirst) {
  engine::testing::TempDir firstData, startData, levelData, lastData;
  const RunRecord first = Play(firstData.Path(), 120);
  ASSERT_GT(first.events.size(), 100u) << "the run played";
  Play(startData.Path(), 1);
  Play(levelData.Path(), 20);
  const RunRecord last = Play(lastData.Path(), 120);
  EXPECT_EQ(FirstDifference(first.events, last.events), "") << "the event log";
  EXPECT_EQ(FirstDifference(first.log, last.log), "") << "the log";
  EXPECT_EQ(first.hierarchy, last.hierarchy);
}

}  // namespace
}  // namespace app
