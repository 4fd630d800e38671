#pragma once
// The audio state of one world, shared by the listener, the sources and the mixer. Not for use
// outside engine/audio.
#include "engine/audio/audio_source.hpp"
#include "engine/core/world.hpp"

namespace engine {

struct AudioClock final : IWorldService {
  explicit AudioClock(World& /*world*/) {}

  bool paused = false;
  double pauseStart = 0;   // unscaled time when the pause began
  double pausedTotal = 0;  // unscaled seconds spent paused before the current pause
  float volume = 1;        // the listener's master volume

  // The audio clock at unscaled time `unscaled`, with the pause as it stands now.
  double AudioTimeAt(double unscaled) const { return (paused ? pauseStart : unscaled) - pausedTotal; }

  // The most recent plays, oldest first; a long run keeps only the last AudioPlayRecords::kCapacity.
  AudioPlayRecords plays;
};

}  // namespace engine
