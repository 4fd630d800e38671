// Runs of the real executable that must be refused before they start: one line naming the file or
// flag and what is wrong, a non-zero exit, nothing written outside the data folder and nothing of the
// saved progress lost.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include "platform/savefile/save_file.hpp"
#include "tests/support/engine_fixture.hpp"

namespace app {
namespace {

namespace fs = std::filesystem;

std::string ReadText(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

class RefusedRun : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories(data);
    platform::SaveFile::Open(data / "savefile.sqlite");
    platform::SaveFile::Save("CurrentUserGameLevel", 3);
    platform::SaveFile::Close();
    { std::ofstream(outside) << "keep me"; }
  }
  // The exit status, and the run's standard error in `said`.
  int Run(const std::string& flags, std::string& said) {
    const fs::path err = dir.Path() / "err.txt";
    const std::string command = std::string(VEXO_FARM_BINARY) + " --headless --no-draw --frames 3 --data '" +
                                data.string() + "' " + flags + " > /dev/null 2> '" + err.string() + "'";
    const int status = std::system(command.c_str());
    said = ReadText(err);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  int SavedLevel() {
    platform::SaveFile::Open(data / "savefile.sqlite");
    const int level = platform::SaveFile::Load("CurrentUserGameLevel", 1);
    platform::SaveFile::Close();
    return level;
  }
  fs::path File(const std::string& name, const std::string& text) {
    const fs::path file = dir.Path() / name;
    std::ofstream(file) << text;
    return file;
  }

  engine::testing::TempDir dir;
  const fs::path data = dir.Path() / "data";
  const fs::path outside = dir.Path() / "precious.txt";
};

TEST_F(RefusedRun, EachIsOneLineANonZeroExitAndLosesNothing) {
  const std::string save = (data / "savefile.sqlite").string();
  fs::create_symlink(data / "savefile.sqlite", dir.Path() / "save-link");
  fs::create_symlink("not-yet.log", dir.Path() / "log-link");  // a link to a file no output has made yet
  fs::create_symlink(data / "savefile.sqlite-journal", dir.Path() / "journal-link");  // the store makes it while saving
  struct Case {
    std::string flags;
    int exit;
    std::string says;
  } cases[] = {
      {"--input '" + dir.Path().string() + "'", 2, "is a folder, not a file"},
      {"--input /dev/zero", 2, "/dev/zero: not a regular file"},
      {"--events '" + save + "'", 2, "--events '" + save + "' would overwrite"},
      {"--audio-out '" + save + "-wal'", 2, "--audio-out"},
      {"--screenshot '" + (dir.Path() / "save-link").string() + "'", 2, "a file of the data folder in use"},
      {"--events '" + (dir.Path() / "journal-link").string() + "'", 2, "a file of the data folder in use"},
      {"--screenshot-every 1 '" + outside.string() + "'", 2, "--screenshot-every '" + outside.string() + "'"},
      {"--input '" + File("taps.txt", "240 down 540 960\n").string() + "' --events '" + (dir.Path() / "taps.txt").string() +
           "'",
       2, "--events '" + (dir.Path() / "taps.txt").string() + "' is the --input file of this run"},
      {"--events '" + outside.string() + "' --audio-out '" + (dir.Path() / "." / "precious.txt").string() + "'", 2,
       "is the --events file of this run"},
      {"--events '" + (dir.Path() / "log-link").string() + "' --audio-out '" + (dir.Path() / "not-yet.log").string() + "'",
       2, "is the --events file of this run"},
      {"--assets '" + (dir.Path() / "no-assets").string() + "'", 2,
       "--assets '" + (dir.Path() / "no-assets").string() + "': not a folder"},
      {"--screen 16384x16384", 2, "each from 1 to 4096"},
      {"--seconds 1e999", 2, "--seconds"},
      {"--platform-scenario '" + File("review.json", R"({"review": {"requestError": 7}})").string() + "'", 2,
       "field 'review.requestError': must be an error code from 0 to 3"},
      {"--platform-scenario '" + File("twice.json", R"({"review": {"requestError": 1, "requestError": 2}})").string() +
           "'",
       2, "the key is given twice, in field 'review.requestError'"},
      {"--remote-config '" + File("cooldown.json", R"({"CooldownAdsShow": -5})").string() + "'", 2,
       "field 'CooldownAdsShow': must be 0 or more"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.flags.substr(0, 200));
    std::string said;
    EXPECT_EQ(Run(c.flags, said), c.exit) << said;
    EXPECT_EQ(said.rfind("vexo-farm: ", 0), 0u) << said;
    EXPECT_NE(said.find(c.says), std::string::npos) << said;
    const std::string firstLine = said.substr(0, said.find('\n'));
    EXPECT_LT(firstLine.size(), 400u) << firstLine;
    EXPECT_EQ(SavedLevel(), 3) << "the saved progress is kept";
    EXPECT_EQ(ReadText(outside), "keep me");
  }
  EXPECT_EQ(ReadText(dir.Path() / "taps.txt"), "240 down 540 960\n") << "the run's input is kept";
}

// A frame of --screenshot-every that cannot be written fails the run, naming the file, and the frames
// that can be written still are.
TEST_F(RefusedRun, AScreenshotThatCannotBeWrittenFailsTheRun) {
  const fs::path shots = dir.Path() / "shots";
  fs::create_directories(shots / "frame_000100.png");  // a folder where that frame's file would go
  const fs::path err = dir.Path() / "err.txt";
  const std::string command = std::string(VEXO_FARM_BINARY) + " --headless --frames 240 --screen 54x96 --data '" +
                              data.string() + "' --screenshot-every 100 '" + shots.string() + "' > /dev/null 2> '" +
                              err.string() + "'";
  const int status = std::system(command.c_str());
  const std::string said = ReadText(err);
  ASSERT_TRUE(WIFEXITED(status)) << said;
  EXPECT_EQ(WEXITSTATUS(status), 1) << said;
  EXPECT_NE(said.find((shots / "frame_000100.png").string()), std::string::npos) << said;
  EXPECT_TRUE(fs::is_regular_file(shots / "frame_000200.png")) << said;
  EXPECT_EQ(SavedLevel(), 3);
}

// A lock file that is a link to a file outside the folder: the run is refused and that file is left as
// it was.
TEST_F(RefusedRun, ALinkedLockFileIsNotWrittenThrough) {
  fs::create_symlink(outside, data / ".vexo-lock");
  std::string said;
  EXPECT_EQ(Run("", said), 3) << said;
  EXPECT_NE(said.find("is a symbolic link"), std::string::npos) << said;
  EXPECT_EQ(ReadText(outside), "keep me");
  fs::remove(data / ".vexo-lock");
  EXPECT_EQ(SavedLevel(), 3);
}

}  // namespace
}  // namespace app
