/*
 * Streams samples to disk behind a 44-byte header whose sizes are known only at the end. The
 * constructor writes the header with a data size of zero, Write appends samples and counts them,
 * and Close goes back to overwrite the header with the final sizes.
 */
#include "engine/audio/wav_file_output.hpp"

#include <fmt/format.h>

#include <array>
#include <limits>
#include <stdexcept>

#include "engine/log/log.hpp"

namespace engine {
namespace {

// Low byte first whatever the host's byte order, as WAV requires: 0x1234 is stored as 34 12.
void Put16(uint8_t* p, uint32_t v) {
  p[0] = static_cast<uint8_t>(v);
  p[1] = static_cast<uint8_t>(v >> 8);
}
void Put32(uint8_t* p, uint32_t v) {
  Put16(p, v);
  Put16(p + 2, v >> 16);
}

}  // namespace

WavFileOutput::WavFileOutput(const std::filesystem::path& path, AudioFormat format) : _path(path), _format(format) {
  _file = std::fopen(path.string().c_str(), "wb");
  if (_file == nullptr) throw std::runtime_error(fmt::format("cannot write the audio file '{}'", path.string()));
  WriteHeader(0);
}

WavFileOutput::~WavFileOutput() {
  // An exception leaving a destructor would end the program, so a failed close is only logged
  // here.
  try {
    Close();
  } catch (const std::exception& e) {
    Log::Error(e.what());
  }
}

void WavFileOutput::WriteHeader(uint32_t dataBytes) {
  std::array<uint8_t, 44> h{};
  const uint32_t channels = static_cast<uint32_t>(_format.channels);
  const uint32_t rate = static_cast<uint32_t>(_format.sampleRate);
  std::copy_n("RIFF", 4, h.begin());
  // The RIFF size leaves out its own first 8 bytes: 1000 bytes of data give 1036.
  Put32(&h[4], 36 + dataBytes);
  std::copy_n("WAVEfmt ", 8, h.begin() + 8);
  Put32(&h[16], 16);
  Put16(&h[20], 1);  // PCM
  Put16(&h[22], channels);
  Put32(&h[24], rate);
  // For 48000 Hz stereo this is 192000 bytes a second, and the frame size below is 4 bytes.
  Put32(&h[28], rate * channels * 2);
  Put16(&h[32], channels * 2);
  Put16(&h[34], 16);
  std::copy_n("data", 4, h.begin() + 36);
  Put32(&h[40], dataBytes);
  // This leaves the file position just after the header, so samples written after the closing call
  // would overwrite the first ones.
  if (std::fseek(_file, 0, SEEK_SET) != 0 || std::fwrite(h.data(), 1, h.size(), _file) != h.size())
    throw std::runtime_error(fmt::format("cannot write the audio file '{}'", _path.string()));
}

void WavFileOutput::Write(std::span<const int16_t> interleaved) {
  if (_file == nullptr) return;
  std::array<uint8_t, 4096> bytes;
  size_t at = 0;
  while (at < interleaved.size()) {
    // A batch holds 2048 samples; 5000 samples go out as 2048, 2048 and 904.
    const size_t n = std::min(bytes.size() / 2, interleaved.size() - at);
    for (size_t i = 0; i < n; ++i) Put16(&bytes[2 * i], static_cast<uint16_t>(interleaved[at + i]));
    if (std::fwrite(bytes.data(), 2, n, _file) != n)
      throw std::runtime_error(fmt::format("cannot write the audio file '{}'", _path.string()));
    at += n;
  }
  _samples += interleaved.size();
}

void WavFileOutput::Close() {
  if (_file == nullptr) return;
  std::FILE* file = _file;
  // A WAV file holds at most 4 GB; a longer mix keeps its samples but the header says the most it can.
  const uint64_t bytes = std::min<uint64_t>(_samples * 2, std::numeric_limits<uint32_t>::max() - 36);
  try {
    WriteHeader(static_cast<uint32_t>(bytes));
  } catch (...) {
    // Cleared before rethrowing, so that the destructor's Close returns early instead of using a
    // closed stream.
    _file = nullptr;
    std::fclose(file);
    throw;
  }
  _file = nullptr;
  // Buffered samples may reach the disk only now, so a full disk can first show up here.
  if (std::fclose(file) != 0) throw std::runtime_error(fmt::format("cannot write the audio file '{}'", _path.string()));
}

}  // namespace engine
