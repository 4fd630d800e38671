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
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/audio/audio_clip.hpp"
#include "tests/support/engine_fixture.hpp"

namespace app {
namespace {

// Binary mode keeps the bytes as they are on disk; a file that cannot be opened reads as an empty
// string.
std::string ReadAll(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(AudioOut, TheSameSeedWritesTheSameFileAsLongAsTheRunAndTheLevelIsHeard) {
  engine::testing::TempDir dir;
  std::string files[2];
  for (int run = 0; run < 2; ++run) {
    // Each run has its own data folder, so progress saved by the first cannot change what the
    // second plays.
    const auto data = dir.Path() / ("data" + std::to_string(run));
    const auto wav = dir.Path() / ("mix" + std::to_string(run) + ".wav");
    const std::string command = std::string(VEXO_FARM_BINARY) + " --headless --no-draw --autoplay --seconds 6 --seed 1 --data '" +
                                data.string() + "' --audio-out '" + wav.string() + "' > /dev/null 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    files[run] = ReadAll(wav);
  }
  // Compared inside EXPECT_TRUE, so a mismatch prints this message and not the bytes of both
  // files.
  EXPECT_TRUE(files[0] == files[1]) << "two runs with the same flags and seed differ";

  auto mix = engine::AudioClip::LoadWav(dir.Path() / "mix0.wav");
  EXPECT_EQ(mix->frequency, 44100);
  EXPECT_EQ(mix->channels, 2);
  EXPECT_EQ(mix->Frames(), 6u * 44100u) << "as long as the run";
  float lastSecond = 0;
  // Samples of the two channels are interleaved, so one second is 88,200 values: of the 529,200 in
  // a 6 s mix, the loop reads from 441,000 on.
  for (size_t i = mix->samples.size() - 2 * 44100; i < mix->samples.size(); ++i)
    lastSecond = std::max(lastSecond, std::fabs(mix->samples[i]));
  EXPECT_GT(lastSecond, 0.02f) << "the first level's ambient loop is playing";
}

// Band powers of a mix per 50 ms window: low (two one-pole filters at 150 Hz: the footsteps' thumps)
// and high (the second difference, whose gain rises steeply with frequency: the spray's hiss).
struct Bands {
  // Entry w of both lists covers the time from w * kWindow to (w + 1) * kWindow, so a time in the
  // events log converts to an index by division.
  std::vector<double> low, high;
  static constexpr double kWindow = 0.05;
};

// Each entry is the mean square over one window, 2205 frames at 44100 Hz. Frames left over after
// the last full window are dropped.
Bands BandsOf(const engine::AudioClip& mix) {
  Bands b;
  const size_t n = static_cast<size_t>(mix.frequency * Bands::kWindow);
  // The smoothing factor of a one-pole filter with its corner at 150 Hz, about 0.021 at 44100 Hz.
  const double a = 1 - std::exp(-2 * M_PI * 150.0 / mix.frequency);
  double s1 = 0, s2 = 0, low = 0, high = 0, prev = 0, prev2 = 0;
  const size_t frames = mix.Frames();
  for (size_t f = 0; f < frames; ++f) {
    // Just the first channel of each frame is measured.
    const double x = mix.samples[f * static_cast<size_t>(mix.channels)];
    s1 += a * (x - s1);
    s2 += a * (s1 - s2);
    low += s2 * s2;
    // The gain is 2 - 2cos(2 pi f / rate): at 44100 Hz about 0.0005 for 150 Hz and 1.7 for 10 kHz,
    // so thumps hardly count here.
    const double d2 = x - 2 * prev + prev2;
    high += d2 * d2;
    prev2 = prev;
    prev = x;
    if ((f + 1) % n == 0) {
      b.low.push_back(low / static_cast<double>(n));
      b.high.push_back(high / static_cast<double>(n));
      // The sums restart but the filter memory carries on, since clearing it would put a false
      // jump at each window's start.
      low = high = 0;
    }
  }
  return b;
}

// The done-when of the game's sound: in an autoplayed run the spray sounds while the player paints and
// not while it runs, and footsteps thump while it runs, as the events log says when each happened.
TEST(AudioOut, AnAutoplayedMixHasFootstepsWhileRunningAndTheSprayWhilePainting) {
  engine::testing::TempDir dir;
  const auto wav = dir.Path() / "mix.wav";
  const auto events = dir.Path() / "events.jsonl";
  const std::string command = std::string(VEXO_FARM_BINARY) + " --headless --no-draw --autoplay --seed 1 --seconds 30 --data '" +
                              (dir.Path() / "data").string() + "' --audio-out '" + wav.string() + "' --events '" +
                              events.string() + "' > /dev/null 2>&1";
  ASSERT_EQ(std::system(command.c_str()), 0) << command;
  const Bands bands = BandsOf(*engine::AudioClip::LoadWav(wav));

  struct Stretch {
    std::string state;
    double begin, end;
  };
  std::vector<Stretch> states;
  std::ifstream in(events);
  for (std::string line; std::getline(in, line);) {
    auto e = nlohmann::json::parse(line);
    if (e.value("event", "") != "PlayerState") continue;
    const double t = e["time"].get<double>();
    if (!states.empty()) states.back().end = t;
    // A state lasts until the next PlayerState event; the last one keeps 30.0, which must match
    // the --seconds of the command.
    states.push_back({e["state"].get<std::string>(), t, 30.0});
  }
  int runs = 0, paints = 0;
  for (const Stretch& s : states) {
    // The inner windows of stretches long enough to judge (the sound changes with the frame).
    const size_t first = static_cast<size_t>(s.begin / Bands::kWindow) + 1;
    // `last` is exclusive and capped at the end of the mix. A stretch from 1.02 s to 2.03 s gives
    // first 21 and last 40, so windows 21 to 39 are read, 1.05 s to 2.00 s.
    const size_t last = std::min(static_cast<size_t>(s.end / Bands::kWindow), bands.high.size());
    // Fewer than six inner windows (0.3 s) are too few to judge. Adding to `first` instead of
    // subtracting keeps the unsigned values from wrapping when `last` is the smaller.
    if (last < first + 6) continue;
    size_t hiss = 0;
    double thump = 0;
    for (size_t w = first; w < last; ++w) {
      if (bands.high[w] > 2e-3) ++hiss;
      // Footsteps are short, so the loudest window decides, while the spray is continuous and is
      // judged by its share of windows.
      thump = std::max(thump, bands.low[w]);
    }
    const double share = static_cast<double>(hiss) / static_cast<double>(last - first);
    if (s.state == "Painting") {
      ++paints;
      EXPECT_GT(share, 0.9) << "the spray while painting at " << s.begin << " s";
    } else if (s.state == "Run") {
      ++runs;
      EXPECT_LT(share, 0.1) << "no spray while running at " << s.begin << " s";
      EXPECT_GT(thump, 1e-3) << "footsteps while running at " << s.begin << " s";
    }
  }
  // Without these counts the test would also pass on a run with no stretch long enough to be
  // checked.
  EXPECT_GE(runs, 3);
  EXPECT_GE(paints, 2);
}

TEST(AudioOut, AFileThatCannotBeWrittenStopsTheRunBeforeItStarts) {
  engine::testing::TempDir dir;
  const auto wav = dir.Path() / "no-such-folder" / "mix.wav";
  const auto err = dir.Path() / "err.txt";
  const std::string command = std::string(VEXO_FARM_BINARY) + " --headless --frames 5 --data '" + dir.Path().string() +
                              "' --audio-out '" + wav.string() + "' 2> '" + err.string() + "'";
  const int status = std::system(command.c_str());
  // std::system returns a wait status, not the exit code, so the code has to be taken out with the
  // macros.
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 2);
  EXPECT_NE(ReadAll(err).find("cannot write the audio file '" + wav.string() + "'"), std::string::npos) << ReadAll(err);
  // The data folder is the temporary folder itself, so a run that had opened its save would have
  // left the file here.
  EXPECT_FALSE(std::filesystem::exists(dir.Path() / "savefile.sqlite")) << "the run must not start";
}

}  // namespace
}  // namespace app
