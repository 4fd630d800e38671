#include "engine/audio/audio_mixer.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "engine/audio/audio_internal.hpp"
#include "engine/log/log.hpp"

namespace engine {
namespace {

constexpr int64_t kBlockFrames = 1024;  // rendered at a time, so the buffers stay small
constexpr float kLimitFrom = 0.75f;     // the limiter is straight below this level

// Straight up to kLimitFrom, then a knee u / (1 + u) with the same slope that tends to full scale
// slowly enough that louder stays louder (2.2 gives 0.96, 3 gives 0.975).
inline float Limit(float x) {
  const float a = std::fabs(x);
  if (a <= kLimitFrom) return x;
  const float room = 1.0f - kLimitFrom;
  const float u = (a - kLimitFrom) / room;
  const float y = kLimitFrom + room * u / (1.0f + u);
  return x < 0 ? -y : y;
}

// Adds `frames` output frames of the clip from clip frame `pos`, stepping `step` clip frames per output
// frame; returns false when a clip that does not loop has ended.
template <int OutChannels, int ClipChannels>
void AddClip(float* out, int64_t frames, const AudioClip& clip, double pos, double step, bool loop, float gain) {
  const float* s = clip.samples.data();
  const size_t n = clip.Frames();
  const double end = static_cast<double>(n);
  for (int64_t i = 0; i < frames; ++i) {
    const size_t idx = static_cast<size_t>(pos);
    const float frac = static_cast<float>(pos - static_cast<double>(idx));
    const bool hasNext = idx + 1 < n;
    const size_t next = hasNext ? idx + 1 : 0;
    const float keepNext = hasNext || loop ? 1.0f : 0.0f;  // past the end of a one-shot is silence
    float* o = out + i * OutChannels;
    if constexpr (ClipChannels == 1) {
      const float a = s[idx];
      const float v = gain * (a + (s[next] * keepNext - a) * frac);
      o[0] += v;
      if constexpr (OutChannels == 2) o[1] += v;
    } else {
      const float l0 = s[2 * idx], r0 = s[2 * idx + 1];
      const float l = gain * (l0 + (s[2 * next] * keepNext - l0) * frac);
      const float r = gain * (r0 + (s[2 * next + 1] * keepNext - r0) * frac);
      if constexpr (OutChannels == 2) {
        o[0] += l;
        o[1] += r;
      } else {
        o[0] += 0.5f * (l + r);
      }
    }
    pos += step;
    if (pos >= end) {
      if (!loop) return;
      pos = std::fmod(pos, end);
    }
  }
}

}  // namespace

AudioMixer::AudioMixer(World& world) : _world(world) {
  _framesMixed = std::llround(world.Time().unscaledTime * _format.sampleRate);
  _sources.reserve(64);  // a level's sources are tracked without growing the list in play
  _hook = world.AddPhaseHook(FramePhase::Input, [this] { MixUntil(_world.Time().unscaledTime); });
}

AudioMixer::~AudioMixer() {
  // Destroyed with its world: the hook goes with it. An output that fails to close is logged.
  try {
    CloseOutputs();
  } catch (const std::exception& e) {
    Log::Error(fmt::format("audio output: {}", e.what()));
  }
}

AudioMixer& AudioMixer::Current() { return World::Current().GetService<AudioMixer>(); }

void AudioMixer::SetFormat(AudioFormat format) {
  if (!_outputs.empty()) throw std::logic_error("AudioMixer::SetFormat: the mix already has outputs");
  if (format.channels != 1 && format.channels != 2)
    throw std::invalid_argument(fmt::format("AudioMixer: {} output channels; 1 or 2", format.channels));
  if (format.sampleRate < 8000 || format.sampleRate > 192000)
    throw std::invalid_argument(fmt::format("AudioMixer: {} Hz is outside 8 kHz to 192 kHz", format.sampleRate));
  _format = format;
  _framesMixed = std::llround(_world.Time().unscaledTime * _format.sampleRate);
}

void AudioMixer::AddOutput(std::shared_ptr<IAudioOutput> output) {
  if (output) _outputs.push_back(std::move(output));
}

void AudioMixer::CloseOutputs() {
  auto outputs = std::move(_outputs);
  _outputs.clear();
  for (auto& output : outputs) output->Close();
}

void AudioMixer::Track(AudioSource& source) { _sources.emplace_back(&source); }

void AudioMixer::MixUntil(double unscaledTime) {
  const int64_t target = std::llround(unscaledTime * _format.sampleRate);
  if (target > _framesMixed && !_outputs.empty()) {
    const AudioClock& clock = _world.GetService<AudioClock>();
    const double rate = _format.sampleRate;
    const double audioEnd = clock.AudioTimeAt(unscaledTime);
    for (int64_t at = _framesMixed; at < target; at += kBlockFrames) {
      const int64_t frames = std::min(kBlockFrames, target - at);
      // The audio clock runs with unscaled time while not paused; while paused the mix is silent.
      const double audioAt = audioEnd - (unscaledTime - static_cast<double>(at) / rate);
      Render(frames, audioAt, clock.paused || clock.volume <= 0);
    }
  }
  _framesMixed = std::max(_framesMixed, target);
  Prune();
}

void AudioMixer::Render(int64_t frames, double audioTimeAtStart, bool silent) {
  const int oc = _format.channels;
  const double rate = _format.sampleRate;
  _sum.assign(static_cast<size_t>(frames * oc), 0.0f);
  if (!silent) {
    const float master = _world.GetService<AudioClock>().volume;
    for (const Ref<AudioSource>& ref : _sources) {
      AudioSource* source = ref.TryGet();
      if (source == nullptr || !source->_playing || !source->clip) continue;
      const AudioClip& clip = *source->clip;
      const size_t n = clip.Frames();
      if (n == 0 || clip.frequency <= 0 || (clip.channels != 1 && clip.channels != 2)) continue;
      const float gain = std::clamp(source->volume, 0.0f, 1.0f) * master;
      if (!(gain > 0)) continue;
      const double speed = std::abs(static_cast<double>(source->pitch));
      const double step = speed * clip.frequency / rate;
      // A source started after this block's start (a direct call between frames) begins inside it.
      int64_t skip = 0;
      double elapsed = audioTimeAtStart - source->_startAudioTime;
      if (elapsed < 0) {
        skip = static_cast<int64_t>(std::ceil(-elapsed * rate - 1e-9));
        if (skip >= frames) continue;
        elapsed += static_cast<double>(skip) / rate;
      }
      double pos = std::max(0.0, elapsed) * speed * clip.frequency;
      const double end = static_cast<double>(n);
      if (pos >= end) {
        if (!source->loop) continue;
        pos = std::fmod(pos, end);
      }
      float* out = _sum.data() + skip * oc;
      const int64_t count = frames - skip;
      if (oc == 2) {
        if (clip.channels == 1) AddClip<2, 1>(out, count, clip, pos, step, source->loop, gain);
        else AddClip<2, 2>(out, count, clip, pos, step, source->loop, gain);
      } else {
        if (clip.channels == 1) AddClip<1, 1>(out, count, clip, pos, step, source->loop, gain);
        else AddClip<1, 2>(out, count, clip, pos, step, source->loop, gain);
      }
    }
  }
  _pcm.resize(_sum.size());
  for (size_t i = 0; i < _sum.size(); ++i)
    _pcm[i] = static_cast<int16_t>(std::lround(Limit(_sum[i]) * 32767.0f));
  // An output that fails (a full disk) is reported once and dropped; the others go on.
  std::erase_if(_outputs, [this](const std::shared_ptr<IAudioOutput>& output) {
    try {
      output->Write(_pcm);
      return false;
    } catch (const std::exception& e) {
      Log::Error(fmt::format("audio output dropped: {}", e.what()));
      ++_droppedOutputs;
      return true;
    }
  });
}

void AudioMixer::Prune() {
  std::erase_if(_sources, [](const Ref<AudioSource>& ref) {
    AudioSource* source = ref.TryGet();
    if (source == nullptr) return true;
    if (source->IsPlaying()) return false;
    source->_mixing = false;
    return true;
  });
}

}  // namespace engine
