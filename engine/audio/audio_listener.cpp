/*
 * Keeps the pause and the volume in the current world's AudioClock, which the mixer and the
 * sources read too. IsPaused and Volume fall back to defaults without a world or clock.
 */
#include "engine/audio/audio_listener.hpp"

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_internal.hpp"
#include "engine/core/world.hpp"

namespace engine {
namespace {

AudioClock& Clock() { return World::Current().GetService<AudioClock>(); }

}  // namespace

void AudioListener::SetPause(bool paused) {
  AudioClock& clock = Clock();
  // A repeated resume would count the gap twice. Paused at 10 s and resumed at 14 s, pausedTotal
  // grows by 4.
  if (clock.paused == paused) return;
  const double now = Time::UnscaledTime();
  if (paused) clock.pauseStart = now;
  else clock.pausedTotal += now - clock.pauseStart;
  clock.paused = paused;
}

bool AudioListener::IsPaused() {
  World* world = World::TryCurrent();
  if (world == nullptr) return false;
  AudioClock* clock = world->TryGetService<AudioClock>();
  return clock != nullptr && clock->paused;
}

// clamp alone would let NaN through.
void AudioListener::SetVolume(float volume) { Clock().volume = std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : 0.0f; }

float AudioListener::Volume() {
  World* world = World::TryCurrent();
  if (world == nullptr) return 1;
  AudioClock* clock = world->TryGetService<AudioClock>();
  return clock != nullptr ? clock->volume : 1.0f;
}

double AudioListener::AudioTime() { return Clock().AudioTimeAt(Time::UnscaledTime()); }

}  // namespace engine
