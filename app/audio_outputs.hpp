#pragma once
// Where the run's sound goes: the whole mix to a WAV file (`--audio-out FILE.wav`), and in a window to
// the sound device. Attached before the first frame, so a file holds the run from its start.
#include <filesystem>

#include "engine/core/world.hpp"

namespace app {

struct AudioOutputOptions {
  std::filesystem::path file;  // empty: no file
  bool device = false;         // the sound device (windowed runs); none there: one warning, silence
};

// Throws std::runtime_error naming the file when it cannot be written.
void AttachAudioOutputs(engine::World& world, const AudioOutputOptions& options);

}  // namespace app
