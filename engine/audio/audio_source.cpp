/*
 * Starts, stops and times a source on the audio clock. Play notes the start time, hands the source
 * to the mixer and records the call; progress is later computed from that start time, so nothing
 * is updated per frame.
 */
#include "engine/audio/audio_source.hpp"

#include <cmath>

#include "engine/audio/audio_internal.hpp"
#include "engine/audio/audio_listener.hpp"
#include "engine/audio/audio_mixer.hpp"
#include "engine/core/time.hpp"
#include "engine/log/log.hpp"

namespace engine {
namespace {
// Frame times add up in single precision: a clip counts as over within a microsecond of its end.
constexpr double kEndTolerance = 1e-6;
}  // namespace

void AudioSource::Play() {
  if (!IsActiveAndEnabled()) {
    Log::Warning("Can not play a disabled audio source");
    return;
  }
  if (!clip) {
    _playing = false;
    return;
  }
  _playing = true;
  _startAudioTime = AudioListener::AudioTime();
  World& world = World::Current();
  // _mixing stays set until the mixer prunes the source, so a replay before then does not list it
  // twice and sound doubled.
  if (!_mixing) {
    world.GetService<AudioMixer>().Track(*this);
    _mixing = true;
  }
  world.GetService<AudioClock>().plays.Add(clip, loop, volume, pitch, engine::Time::CurrentTime());
}

void AudioSource::Stop() { _playing = false; }

double AudioSource::Progress() const {
  // The current pitch applies to the whole play: 2 s at pitch 1 is 2, and setting pitch to 2 makes
  // it 4 at once.
  return (AudioListener::AudioTime() - _startAudioTime) * static_cast<double>(std::abs(pitch));
}

bool AudioSource::IsPlaying() const {
  if (!_playing || !clip) return false;
  if (loop) return true;
  return Progress() < static_cast<double>(clip->length) - kEndTolerance;
}

float AudioSource::Time() const {
  if (!_playing || !clip) return 0;
  const double length = static_cast<double>(clip->length);
  double progress = Progress();
  // 5 s into a looping 2 s clip gives 1. The length test keeps fmod from dividing by zero.
  if (loop && length > 0) progress = std::fmod(progress, length);
  else if (progress > length) progress = length;
  return static_cast<float>(progress);
}

void AudioSource::OnActivated() {
  if (playOnAwake && clip) Play();
}

void AudioSource::OnDeactivated() { Stop(); }

void AudioPlayRecords::Add(const std::shared_ptr<AudioClip>& clip, bool loop, float volume, float pitch, double time) {
  // When the ring is full this is the oldest slot, (_first + 1024) % 1024 = _first, so _first then
  // moves on.
  AudioPlayRecord& slot = _slots[(_first + _count) % kCapacity];
  if (_count < kCapacity) ++_count;
  else _first = (_first + 1) % kCapacity;
  slot.source = clip;
  slot.clip = clip->name;
  slot.loop = loop;
  slot.volume = volume;
  slot.pitch = pitch;
  slot.time = time;
}

const AudioPlayRecords& AudioSource::Recording() {
  static const AudioPlayRecords none;
  World* world = World::TryCurrent();
  return world != nullptr ? world->GetService<AudioClock>().plays : none;
}

void AudioSource::ClearRecording() {
  if (World* world = World::TryCurrent()) world->GetService<AudioClock>().plays.clear();
}

}  // namespace engine
