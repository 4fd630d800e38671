// Cost of mixing: one second of 44.1 kHz stereo output with N looping sources playing, mixed in
// 60 frame-sized blocks as the frame loop does. "fraction_of_realtime" is the mixing time per second of
// audio (goal: under 1 % of one core with 32 sources).
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "engine/audio/audio_mixer.hpp"
#include "engine/audio/audio_source.hpp"
#include "engine/core/world.hpp"

namespace {

class NullOutput final : public engine::IAudioOutput {
 public:
  int64_t samples = 0;
  void Write(std::span<const int16_t> interleaved) override { samples += static_cast<int64_t>(interleaved.size()); }
};

// A mono 22.05 kHz clip like the game's, of `seconds` length.
std::shared_ptr<engine::AudioClip> Clip(double seconds, double freq) {
  const int rate = 22050;
  std::vector<float> s(static_cast<size_t>(seconds * rate));
  for (size_t i = 0; i < s.size(); ++i) s[i] = 0.2f * static_cast<float>(std::sin(2 * M_PI * freq * static_cast<double>(i) / rate));
  return std::make_shared<engine::AudioClip>("Tone", std::move(s), 1, rate);
}

void BM_MixOneSecond(benchmark::State& state) {
  engine::World world;
  auto& mixer = world.GetService<engine::AudioMixer>();
  auto output = std::make_shared<NullOutput>();
  mixer.AddOutput(output);
  const auto n = static_cast<int>(state.range(0));
  for (int i = 0; i < n; ++i) {
    auto& source = engine::GameObject::Create("s").AddComponent<engine::AudioSource>();
    source.playOnAwake = false;
    source.clip = Clip(0.5 + 0.1 * i, 220.0 + 20.0 * i);
    source.loop = true;
    source.pitch = 1.0f + 0.01f * static_cast<float>(i % 5);  // resampling at uneven steps, as with pitch
    source.volume = 0.5f;
    source.Play();
  }
  double t = 0;
  for (auto _ : state) {
    for (int frame = 0; frame < 60; ++frame) {
      t += 1.0 / 60.0;
      world.Time().unscaledTime = t;
      mixer.MixUntil(t);
    }
  }
  benchmark::DoNotOptimize(output->samples);
  state.counters["fraction_of_realtime"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  state.SetLabel(std::to_string(n) + " sources, 1 s of 44.1 kHz stereo per iteration");
}
BENCHMARK(BM_MixOneSecond)->Arg(1)->Arg(32)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
