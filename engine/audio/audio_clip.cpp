/*
 * Turns WAV data into clips of float samples. LoadWav reads a file within a size bound and passes
 * its bytes to DecodeWav, which walks the chunks, checks the format once the walk is over, and
 * converts the samples with SampleAt. The constructor that takes samples then works out the length
 * from them. Failures are thrown as AssetFormatError.
 */
#include "engine/audio/audio_clip.hpp"

#include <fmt/format.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <utility>

#include "engine/assets/resources.hpp"
#include "engine/core/bounded_file.hpp"

namespace engine {
namespace {

// WAV numbers are little-endian; joining them byte by byte works at any alignment and on any host
// byte order.
uint16_t U16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
uint32_t U32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
         (static_cast<uint32_t>(p[3]) << 24);
}

constexpr uint16_t kFormatPcm = 1;
constexpr uint16_t kFormatFloat = 3;
constexpr uint16_t kFormatExtensible = 0xFFFE;

struct Format {
  uint16_t code = 0;
  uint16_t channels = 0;
  uint32_t sampleRate = 0;
  uint16_t blockAlign = 0;
  uint16_t bits = 0;
};

// DecodeWav has already limited f to 32-bit float or PCM of 8, 16, 24 or 32 bits, so the default
// case is 32-bit PCM. Integers are divided by the size of their negative limit: 16-bit -32768
// gives -1, 32767 just under 1.
float SampleAt(const uint8_t* p, const Format& f) {
  if (f.code == kFormatFloat) {
    float v;
    // p need not be aligned for a float, hence the copy. NaN and infinity become silence, since
    // one would spoil every sum it is mixed into.
    std::memcpy(&v, p, sizeof v);
    return std::isfinite(v) ? v : 0.0f;
  }
  switch (f.bits) {
    case 8: return (static_cast<float>(p[0]) - 128.0f) / 128.0f;  // 8-bit WAV is unsigned
    case 16: return static_cast<float>(static_cast<int16_t>(U16(p))) / 32768.0f;
    case 24: {
      // The bytes go to the top of the word so that the shift back down carries the sign: FF FF FF
      // becomes FFFFFF00, then -1.
      int32_t v = static_cast<int32_t>(static_cast<uint32_t>(p[0]) << 8 | static_cast<uint32_t>(p[1]) << 16 |
                                       static_cast<uint32_t>(p[2]) << 24) >> 8;
      return static_cast<float>(v) / 8388608.0f;
    }
    default: return static_cast<float>(static_cast<double>(static_cast<int32_t>(U32(p))) / 2147483648.0);
  }
}

}  // namespace

AudioClip::AudioClip(std::string clipName, float lengthSeconds) : length(lengthSeconds) { name = std::move(clipName); }

AudioClip::AudioClip(std::string clipName, std::vector<float> interleaved, int channelCount, int sampleRate)
    : frequency(sampleRate), channels(channelCount), samples(std::move(interleaved)) {
  name = std::move(clipName);
  // Frames() needs samples and channels already set: 88200 stereo samples are 44100 frames, 1
  // second at 44100 Hz.
  length = sampleRate > 0 ? static_cast<float>(static_cast<double>(Frames()) / sampleRate) : 0.0f;
}

void AudioClip::Read(const JsonReader& r) {
  r.Field("length", length);
  // NaN is not below 0, so it needs the isfinite test.
  if (!std::isfinite(length) || length < 0) r.Member("length").Fail("a clip length is a finite number of seconds, 0 or more");
}

std::shared_ptr<AudioClip> AudioClip::DecodeWav(std::span<const uint8_t> bytes, const std::string& file) {
  const auto fail = [&](const std::string& field, const std::string& problem) -> void {
    throw AssetFormatError(file, field, problem);
  };
  if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 || std::memcmp(bytes.data() + 8, "WAVE", 4) != 0)
    fail("RIFF", "not a WAV file (no RIFF/WAVE header)");

  Format f;
  bool haveFormat = false;
  const uint8_t* data = nullptr;
  size_t dataSize = 0;
  size_t at = 12;
  // Fewer than 8 bytes cannot hold a chunk header, so such a tail is ignored. Chunks with other
  // ids are stepped over.
  while (at + 8 <= bytes.size()) {
    const uint8_t* chunk = bytes.data() + at;
    const std::string id(reinterpret_cast<const char*>(chunk), 4);
    const size_t size = U32(chunk + 4);
    const size_t left = bytes.size() - at - 8;
    if (size > left)
      fail(id == "fmt " ? "fmt" : id,
           fmt::format("chunk of {} bytes runs past the end of the file ({} bytes left): the file is cut short", size, left));
    const uint8_t* body = chunk + 8;
    if (id == "fmt ") {
      if (size < 16) fail("fmt", fmt::format("format chunk of {} bytes, at least 16 needed", size));
      f.code = U16(body);
      f.channels = U16(body + 2);
      f.sampleRate = U32(body + 4);
      f.blockAlign = U16(body + 12);
      f.bits = U16(body + 14);
      if (f.code == kFormatExtensible) {
        if (size < 40) fail("fmt.audioFormat", "an extensible format chunk needs 40 bytes");
        f.code = U16(body + 24);  // the sub-format GUID starts with the plain format code
      }
      haveFormat = true;
    } else if (id == "data") {
      // Points into bytes, without a copy. An empty chunk still gives a non-null pointer and
      // decodes to a clip without samples; of several data chunks the last counts.
      data = body;
      dataSize = size;
    }
    at += 8 + size + (size & 1);  // chunks are padded to an even size
  }
  // Checked after the walk, so fmt and data may come in either order.
  if (!haveFormat) fail("fmt", "no format chunk");
  if (data == nullptr) fail("data", "no data chunk");
  if (f.code != kFormatPcm && f.code != kFormatFloat)
    fail("fmt.audioFormat", fmt::format("format {} is not supported (PCM 1 or float 3)", f.code));
  if (f.channels != 1 && f.channels != 2)
    fail("fmt.channels", fmt::format("{} channels; mono or stereo only", f.channels));
  if (f.sampleRate < 1 || f.sampleRate > 384000)
    fail("fmt.sampleRate", fmt::format("{} Hz is outside 1 Hz to 384 kHz", f.sampleRate));
  const bool bitsOk = f.code == kFormatFloat ? f.bits == 32 : (f.bits == 8 || f.bits == 16 || f.bits == 24 || f.bits == 32);
  if (!bitsOk)
    fail("fmt.bitsPerSample", fmt::format("{} bits per sample is not supported ({})", f.bits,
                                          f.code == kFormatFloat ? "float: 32" : "PCM: 8, 16, 24 or 32"));
  const size_t bytesPerSample = f.bits / 8u;
  const size_t frameBytes = bytesPerSample * f.channels;
  // Channels and bits have passed their checks, so frameBytes is at least 1 and the modulo below
  // cannot divide by zero. 16-bit stereo gives 2 * 2 = 4.
  if (f.blockAlign != frameBytes)
    fail("fmt.blockAlign", fmt::format("{} bytes per frame, {} expected for {} channels of {} bits", f.blockAlign,
                                       frameBytes, f.channels, f.bits));
  if (dataSize % frameBytes != 0)
    fail("data", fmt::format("{} bytes is not a whole number of {}-byte frames", dataSize, frameBytes));

  std::vector<float> samples(dataSize / bytesPerSample);
  for (size_t i = 0; i < samples.size(); ++i) samples[i] = SampleAt(data + i * bytesPerSample, f);
  return std::make_shared<AudioClip>("", std::move(samples), f.channels, static_cast<int>(f.sampleRate));
}

std::shared_ptr<AudioClip> AudioClip::LoadWav(const std::filesystem::path& path) {
  std::string why;
  const std::optional<std::string> text = ReadBoundedFile(path, kMaxMediaFileBytes, why);
  if (!text) throw AssetFormatError(path.string(), "", why);
  const std::vector<uint8_t> bytes(text->begin(), text->end());
  auto clip = DecodeWav(bytes, path.string());
  // DecodeWav leaves the name empty; "Sounds/Hit.wav" becomes "Hit".
  clip->name = path.stem().string();
  return clip;
}

void AudioClip::RegisterFileTypes() {
  Resources::RegisterFileType(".wav", [](const std::filesystem::path& file) -> std::shared_ptr<Asset> { return LoadWav(file); });
}

}  // namespace engine
