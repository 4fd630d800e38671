#pragma once
// Writes the mix to a WAV file: 16-bit PCM in the mixer's format. The header's sizes are written when
// the output closes (the mixer closes it when its world ends); a file that cannot be opened or written
// is a std::runtime_error naming it.
#include <cstdio>
#include <filesystem>

#include "engine/audio/audio_mixer.hpp"

namespace engine {

class WavFileOutput final : public IAudioOutput {
 public:
  WavFileOutput(const std::filesystem::path& path, AudioFormat format);
  ~WavFileOutput() override;
  WavFileOutput(const WavFileOutput&) = delete;
  WavFileOutput& operator=(const WavFileOutput&) = delete;

  void Write(std::span<const int16_t> interleaved) override;
  void Close() override;

  uint64_t FramesWritten() const { return _samples / static_cast<uint64_t>(_format.channels); }

 private:
  void WriteHeader(uint32_t dataBytes);

  std::filesystem::path _path;
  AudioFormat _format;
  std::FILE* _file = nullptr;
  uint64_t _samples = 0;
};

}  // namespace engine
