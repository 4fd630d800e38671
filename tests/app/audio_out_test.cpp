// --audio-out: the executable writes the whole mix of a run, the same bytes for the same seed.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

#include "engine/audio/audio_clip.hpp"
#include "tests/support/engine_fixture.hpp"

namespace app {
namespace {

std::string ReadAll(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(AudioOut, TheSameSeedWritesTheSameFileAsLongAsTheRunAndTheLevelIsHeard) {
  engine::testing::TempDir dir;
  std::string files[2];
  for (int run = 0; run < 2; ++run) {
    const auto data = dir.Path() / ("data" + std::to_string(run));
    const auto wav = dir.Path() / ("mix" + std::to_string(run) + ".wav");
    const std::string command = std::string(VEXO_FARM_BINARY) + " --headless --seconds 6 --seed 1 --data '" +
                                data.string() + "' --audio-out '" + wav.string() + "' > /dev/null 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    files[run] = ReadAll(wav);
  }
  EXPECT_TRUE(files[0] == files[1]) << "two runs with the same flags and seed differ";

  auto mix = engine::AudioClip::LoadWav(dir.Path() / "mix0.wav");
  EXPECT_EQ(mix->frequency, 44100);
  EXPECT_EQ(mix->channels, 2);
  EXPECT_EQ(mix->Frames(), 6u * 44100u) << "as long as the run";
  float lastSecond = 0;
  for (size_t i = mix->samples.size() - 2 * 44100; i < mix->samples.size(); ++i)
    lastSecond = std::max(lastSecond, std::fabs(mix->samples[i]));
  EXPECT_GT(lastSecond, 0.02f) << "the first level's ambient loop is playing";
}

TEST(AudioOut, AFileThatCannotBeWrittenStopsTheRunBeforeItStarts) {
  engine::testing::TempDir dir;
  const auto wav = dir.Path() / "no-such-folder" / "mix.wav";
  const auto err = dir.Path() / "err.txt";
  const std::string command = std::string(VEXO_FARM_BINARY) + " --headless --frames 5 --data '" + dir.Path().string() +
                              "' --audio-out '" + wav.string() + "' 2> '" + err.string() + "'";
  const int status = std::system(command.c_str());
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 2);
  EXPECT_NE(ReadAll(err).find("cannot write the audio file '" + wav.string() + "'"), std::string::npos) << ReadAll(err);
  EXPECT_FALSE(std::filesystem::exists(dir.Path() / "savefile.sqlite")) << "the run must not start";
}

}  // namespace
}  // namespace app
