/*
 * Adds a file output, a device output, both or neither to the world's mixer, each created with the
 * mixer's own format.
 */
#include "app/audio_outputs.hpp"

#include <memory>

#include "engine/audio/audio_mixer.hpp"
#include "engine/audio/sdl_audio_device.hpp"
#include "engine/audio/wav_file_output.hpp"

namespace app {

void AttachAudioOutputs(engine::World& world, const AudioOutputOptions& options) {
  auto& mixer = world.GetService<engine::AudioMixer>();
  if (!options.file.empty()) mixer.AddOutput(std::make_shared<engine::WavFileOutput>(options.file, mixer.Format()));
  // A null device is skipped, leaving any file output attached.
  if (options.device)
    if (auto device = engine::SdlAudioDevice::Open(mixer.Format())) mixer.AddOutput(device);
}

}  // namespace app
