#include "engine/audio/audio_listener.hpp"

#include "engine/core/world.hpp"

namespace engine {
namespace {

struct AudioClock final : IWorldService {
  explicit AudioClock(World& /*world*/) {}
  bool paused = false;
  double pauseStart = 0;   // game time when the pause began
  double pausedTotal = 0;  // game seconds spent paused before the current pause
};

AudioClock& Clock() { return World::Current().GetService<AudioClock>(); }

}  // namespace

void AudioListener::SetPause(bool paused) {
  AudioClock& clock = Clock();
  if (clock.paused == paused) return;
  const double now = Time::CurrentTime();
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

double AudioListener::AudioTime() {
  AudioClock& clock = Clock();
  return (clock.paused ? clock.pauseStart : Time::CurrentTime()) - clock.pausedTotal;
}

}  // namespace engine
