#pragma once
// A sound asset: its samples (floats in -1..1, channels interleaved), their rate and channel count, and
// its length. A clip made in code or read from JSON may have no samples: it is then silent, but it
// still lasts `length` seconds (a source plays it for that long).
//
// Files: `Resources::Load<AudioClip>("Sounds/Hit")` reads "<resources>/Sounds/Hit.wav" once
// `RegisterFileTypes()` has run (the app does it with its assets), or "<resources>/Sounds/Hit.json"
// holding {"length": 1.25} (seconds, finite, 0 or more). WAV: PCM of 8, 16, 24 or 32 bits or 32-bit
// float, mono or stereo, any rate from 1 Hz to 384 kHz (the WAVE_FORMAT_EXTENSIBLE header too). A file
// that does not fit is an AssetFormatError naming the file and the field.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/assets/asset.hpp"
#include "engine/assets/json_reader.hpp"

namespace engine {

class AudioClip : public Asset {
 public:
  AudioClip() = default;
  // A silent clip of that length.
  AudioClip(std::string clipName, float lengthSeconds);
  // A clip of these samples (interleaved when stereo); the length follows from them.
  AudioClip(std::string clipName, std::vector<float> interleaved, int channelCount, int sampleRate);

  float length = 0;       // seconds of playback at pitch 1
  int frequency = 44100;  // samples per second per channel
  int channels = 1;       // 1 or 2
  std::vector<float> samples;  // frames × channels, interleaved; empty: silent

  size_t Frames() const { return channels > 0 ? samples.size() / static_cast<size_t>(channels) : 0; }

  // A negative or non-finite length is an AssetFormatError naming the file and the field "length".
  void Read(const JsonReader& r);

  // The clip in a WAV file's bytes; `file` names it in errors.
  static std::shared_ptr<AudioClip> DecodeWav(std::span<const uint8_t> bytes, const std::string& file);
  // Reads and decodes a WAV file (a file that cannot be read is an AssetFormatError too).
  static std::shared_ptr<AudioClip> LoadWav(const std::filesystem::path& path);
  // Lets the resource store read ".wav" files as clips (after Resources::Reset, again).
  static void RegisterFileTypes();
};

}  // namespace engine
