#pragma once
// A mixer output that keeps the mix in memory, and where in it something sounds.
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <span>
#include <vector>

#include "engine/audio/audio_mixer.hpp"

namespace engine::testing {

class AudioCapture final : public IAudioOutput {
 public:
  std::vector<int16_t> samples;  // interleaved
  bool closed = false;
  void Write(std::span<const int16_t> interleaved) override { samples.insert(samples.end(), interleaved.begin(), interleaved.end()); }
  void Close() override { closed = true; }

  // Attaches a capture to the current world's mixer (in `format`) and returns it.
  static std::shared_ptr<AudioCapture> Attach(AudioFormat format = {.sampleRate = 8000, .channels = 1}) {
    auto capture = std::make_shared<AudioCapture>();
    AudioMixer::Current().SetFormat(format);
    AudioMixer::Current().AddOutput(capture);
    return capture;
  }
};

// A stretch of output frames [begin, end) in which the mix is not silent.
struct SoundSpan {
  int64_t begin = 0, end = 0;
  bool operator==(const SoundSpan&) const = default;
};

// The spans where some channel is above `threshold` (of 32767), merging gaps shorter than `gap` frames.
inline std::vector<SoundSpan> SoundSpans(const std::vector<int16_t>& samples, int channels, int threshold = 0,
                                         int64_t gap = 1) {
  std::vector<SoundSpan> spans;
  const int64_t frames = static_cast<int64_t>(samples.size()) / channels;
  for (int64_t f = 0; f < frames; ++f) {
    bool loud = false;
    for (int c = 0; c < channels; ++c) loud = loud || std::abs(samples[static_cast<size_t>(f * channels + c)]) > threshold;
    if (!loud) continue;
    if (!spans.empty() && f - spans.back().end < gap) spans.back().end = f + 1;
    else spans.push_back({f, f + 1});
  }
  return spans;
}

}  // namespace engine::testing
