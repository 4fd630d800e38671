// Runs of the real executable for what the outside world sees and answers: the stand-ins' calls in
// the events log, scenario and remote-configuration files, one instance per data folder, and a
// start-up that never reaches the game.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "tests/support/engine_fixture.hpp"

namespace app {
namespace {

// Starts the executable through the shell and gives back its exit code, with its files in a
// temporary folder. The data folder is only named here, not created, so the executable starts
// without one unless a test makes it. It is derived from dir, which therefore has to be declared
// before it.
class PlatformLaunch : public ::testing::Test {
 protected:
  // Runs vexo-farm with `flags` (and --data); the exit code, with stderr in `err`.
  int Run(const std::string& flags, std::string* err = nullptr, const std::string& prefix = "") {
    // Each run overwrites this file, so the text handed back belongs to the latest run alone.
    const auto errFile = dir.Path() / "stderr.txt";
    // The prefix goes in front of the executable, which lets a test run it under another command.
    const std::string command = prefix + std::string(VEXO_FARM_BINARY) + " --headless --data '" + data.string() +
                                "' " + flags + " > /dev/null 2> '" + errFile.string() + "'";
    const int status = std::system(command.c_str());
    std::ifstream in(errFile);
    std::stringstream text;
    text << in.rdbuf();
    if (err) *err = text.str();
    // A run ended by a signal gives -1, which can't be mistaken for one of the exit codes the
    // tests expect.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  std::filesystem::path Write(const std::string& name, const std::string& text) {
    const auto path = dir.Path() / name;
    // The unnamed stream is destroyed at the end of this statement, so the text is written out
    // before the path is returned.
    std::ofstream(path) << text;
    return path;
  }
  engine::testing::TempDir dir;
  std::filesystem::path data = dir.Path() / "data";
};

TEST_F(PlatformLaunch, TheEventsLogHoldsTheBootsCallsToTheOutsideServices) {
  const auto events = dir.Path() / "events.jsonl";
  std::string err;
  ASSERT_EQ(Run("--seconds 6 --events '" + events.string() + "'", &err), 0) << err;
  std::ifstream in(events);
  std::set<std::string> seen;  // "source event"
  for (std::string line; std::getline(in, line);) {
    const auto json = nlohmann::json::parse(line);
    // A set keeps each pair of source and event once, so the checks below ask whether a call
    // happened, not how often or in what order.
    seen.insert(json["source"].get<std::string>() + " " + json["event"].get<std::string>());
    EXPECT_EQ(line.find("REPLACE-WITH"), std::string::npos) << "a credential reached the log: " << line;
  }
  for (const char* expected : {"onlineservices Initialize", "authentication SignInAnonymously",
                               "authentication SignedIn", "remoteconfig FetchConfigs", "remoteconfig FetchCompleted",
                               "ironsource Init", "ironsource LoadInterstitial", "ironsource InterstitialAdReady"})
    EXPECT_TRUE(seen.count(expected)) << expected;
}

TEST_F(PlatformLaunch, AScenarioOrRemoteConfigurationThatDoesNotFitStopsTheRunNamingFileAndField) {
  // This is well-formed JSON with text as the delay, so the refusal must come from checking the
  // field, and the message names it by its dotted path.
  const auto scenario = Write("scenario.json", R"({"ironsource": {"loadDelayFrames": "two"}})");
  std::string err;
  EXPECT_EQ(Run("--seconds 1 --platform-scenario '" + scenario.string() + "'", &err), 2);
  EXPECT_NE(err.find(scenario.string() + ": field 'ironsource.loadDelayFrames'"), std::string::npos) << err;
  // 1e999 is beyond the largest double, about 1.8e308, so this file is already refused while its
  // number is read.
  const auto remote = Write("remote.json", R"({"CooldownAdsShow": 1e999})");
  EXPECT_EQ(Run("--seconds 1 --remote-config '" + remote.string() + "'", &err), 2);
  EXPECT_NE(err.find(remote.string() + ": number overflow"), std::string::npos) << err;
  EXPECT_FALSE(std::filesystem::exists(data / "savefile.sqlite")) << "the run must not start";
}

TEST_F(PlatformLaunch, AScenarioMakesSignInFailForTheRun) {
  const auto scenario = Write("scenario.json", R"({"authentication": {"fail": true, "failMessage": "offline"}})");
  const auto events = dir.Path() / "events.jsonl";
  std::string err;
  // The exit code must still be 0: a failed sign-in doesn't fail the run.
  ASSERT_EQ(Run("--seconds 4 --platform-scenario '" + scenario.string() + "' --events '" + events.string() + "'", &err), 0)
      << err;
  std::ifstream in(events);
  int failed = 0, fetches = 0;
  for (std::string line; std::getline(in, line);) {
    const auto json = nlohmann::json::parse(line);
    if (json["source"] == "authentication" && json["event"] == "SignInFailed") ++failed;
    if (json["source"] == "remoteconfig" && json["event"] == "FetchConfigs") ++fetches;
  }
  // One failure over four seconds also means that the sign-in isn't tried again in that time.
  EXPECT_EQ(failed, 1);
  EXPECT_EQ(fetches, 0) << "no fetch without a signed-in player";
}

TEST_F(PlatformLaunch, ASecondInstanceOnTheSameDataFolderIsRefusedAndChangesNothing) {
  // The folder has to exist beforehand, because flock creates the lock file in it before the
  // executable starts.
  std::filesystem::create_directories(data);
  std::string err;
  // flock(1) holds the folder's lock as a first running instance does.
  const int code = Run("--seconds 1", &err, "flock '" + (data / ".vexo-lock").string() + "' ");
  EXPECT_EQ(code, 3) << err;
  EXPECT_NE(err.find("the data folder '" + data.string() + "' is in use by another running instance"), std::string::npos)
      << err;
  EXPECT_FALSE(std::filesystem::exists(data / "savefile.sqlite"));
  EXPECT_EQ(Run("--seconds 1", &err), 0) << err;  // free again once the holder is gone
}

TEST_F(PlatformLaunch, AHeadlessRunWhoseStartUpNeverReachesTheGameSaysSoAndFails) {
  // A build whose settings asset is broken: the loader waits for the settings for ever.
  const auto assets = dir.Path() / "assets";
  // The whole asset tree is copied so that the settings file is the only difference from the real
  // build.
  std::filesystem::copy(std::filesystem::path(VEXO_SOURCE_DIR) / "assets", assets, std::filesystem::copy_options::recursive);
  std::ofstream(assets / "resources" / "VexoGameSettings.json") << "{ broken";
  std::string err;
  // Exit code 1 stands for a run that started and failed, apart from the 2 for bad input files and
  // the 3 for a folder in use.
  EXPECT_EQ(Run("--seconds 4 --assets '" + assets.string() + "'", &err), 1);
  EXPECT_NE(err.find("the start-up did not reach the game"), std::string::npos) << err;
  // The same length of run on the same data folder succeeds, so the failure above comes from the
  // broken settings and not from too little time.
  EXPECT_EQ(Run("--seconds 4", &err), 0) << err;  // the build's own assets reach it
}

}  // namespace
}  // namespace app
