#pragma once
// Plays the mix on the sound device through SDL2's audio queue. The mixer pushes each frame's
// samples as the frame starts, so the device plays the game's time as the frame loop makes it; the
// queue is held near kMaxQueuedSeconds (a stalled loop drops what is older rather than lag behind).
//
// Opening initialises SDL's audio subsystem only (the window's owner initialises video); where there
// is no sound device it writes one warning and returns nullptr, and the game runs on silently.
#include <cstdint>
#include <memory>

#include "engine/audio/audio_mixer.hpp"

namespace engine {

class SdlAudioDevice final : public IAudioOutput {
 public:
  static constexpr double kMaxQueuedSeconds = 0.25;

  // nullptr (and one warning) when no device opens.
  static std::shared_ptr<SdlAudioDevice> Open(AudioFormat format);
  ~SdlAudioDevice() override;
  SdlAudioDevice(const SdlAudioDevice&) = delete;
  SdlAudioDevice& operator=(const SdlAudioDevice&) = delete;

  void Write(std::span<const int16_t> interleaved) override;
  void Close() override;

 private:
  SdlAudioDevice(uint32_t device, AudioFormat format) : _device(device), _format(format) {}

  uint32_t _device = 0;  // SDL_AudioDeviceID; 0 once closed
  AudioFormat _format;
  bool _started = false;
};

}  // namespace engine
