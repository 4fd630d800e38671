/*
 * Plays interleaved 16-bit samples by queueing them on an SDL device. Open starts the audio
 * subsystem and then the device, and Close releases them in reverse order. The device stays paused
 * until the first non-empty Write.
 */
#include "engine/audio/sdl_audio_device.hpp"

#include <SDL.h>
#include <fmt/format.h>

#include "engine/log/log.hpp"

namespace engine {

std::shared_ptr<SdlAudioDevice> SdlAudioDevice::Open(AudioFormat format) {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    Log::Warning(fmt::format("No sound: SDL audio did not start ({})", SDL_GetError()));
    return nullptr;
  }
  // The callback stays null in the zeroed struct, which selects SDL's queue mode; SDL_QueueAudio
  // fails on a device that has a callback.
  SDL_AudioSpec want{};
  want.freq = format.sampleRate;
  want.format = AUDIO_S16SYS;
  want.channels = static_cast<Uint8>(format.channels);
  want.samples = 1024;
  SDL_AudioSpec have{};
  // No changes allowed: SDL converts our format to the device's.
  const SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (device == 0) {
    Log::Warning(fmt::format("No sound: no audio device opens ({})", SDL_GetError()));
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return nullptr;
  }
  Log::Info(fmt::format("Sound on '{}' at {} Hz", SDL_GetCurrentAudioDriver(), have.freq));
  return std::shared_ptr<SdlAudioDevice>(new SdlAudioDevice(device, format));
}

SdlAudioDevice::~SdlAudioDevice() { Close(); }

void SdlAudioDevice::Write(std::span<const int16_t> interleaved) {
  if (_device == 0 || interleaved.empty()) return;
  // Two bytes per sample: 48000 Hz stereo makes 192000 bytes a second, so more than 48000 queued
  // bytes trigger the clear.
  const Uint32 bytesPerSecond = static_cast<Uint32>(_format.sampleRate * _format.channels * 2);
  if (SDL_GetQueuedAudioSize(_device) > static_cast<Uint32>(kMaxQueuedSeconds * bytesPerSecond))
    SDL_ClearQueuedAudio(_device);  // the loop ran ahead of the device (or stalled): start afresh
  SDL_QueueAudio(_device, interleaved.data(), static_cast<Uint32>(interleaved.size_bytes()));
  // SDL opens devices paused; unpausing after the first queueing means playback starts with
  // samples waiting.
  if (!_started) {
    SDL_PauseAudioDevice(_device, 0);
    _started = true;
  }
}

void SdlAudioDevice::Close() {
  // A second Close, such as the destructor's after an explicit one, must not release the counted
  // subsystem again.
  if (_device == 0) return;
  SDL_CloseAudioDevice(_device);
  _device = 0;
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

}  // namespace engine
