/*
 * Builds WAV files byte by byte and checks that AudioClip decodes them to float samples and
 * refuses faulty ones with the file and field named. A fixture test then loads such files through
 * Resources, where .wav files count only after RegisterFileTypes. The last test decodes the sounds
 * of the build and measures their length, peak and ending.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "engine/assets/resources.hpp"
#include "engine/assets/resources_api.hpp"
#include "engine/audio/audio_clip.hpp"
#include "tests/support/engine_fixture.hpp"

namespace engine::testing {
namespace {

// Appends the low bytes of v, lowest first, as WAV stores numbers: 22050 is 0x5622, so four bytes
// come out as 22 56 00 00.
void Put(std::vector<uint8_t>& b, uint32_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) b.push_back(static_cast<uint8_t>(v >> (8 * i)));
}
// Copies exactly four characters and no terminator, so shorter names need padding, as in "fmt "
// with its space.
void Tag(std::vector<uint8_t>& b, const char* tag) { b.insert(b.end(), tag, tag + 4); }

// The defaults describe a valid 16-bit mono file, so a test states just the fields it is about.
struct WavSpec {
  uint16_t format = 1;
  uint16_t channels = 1;
  uint32_t rate = 22050;
  uint16_t bits = 16;
  bool extensible = false;
  // Added to the correct frame size to write a wrong one: 16-bit mono needs 2 bytes, and a delta
  // of 2 makes the header claim 4.
  int blockAlignDelta = 0;
};

// Writes the chunks in file order and fills in the RIFF size last, when the length is known. The
// data goes in as given, with no check or padding, so a test can pass a broken frame.
std::vector<uint8_t> Wav(const WavSpec& w, const std::vector<uint8_t>& data, bool withListChunk = false) {
  std::vector<uint8_t> b;
  Tag(b, "RIFF");
  Put(b, 0, 4);  // patched below
  Tag(b, "WAVE");
  if (withListChunk) {  // an odd-sized chunk before the format: padded to an even size
    Tag(b, "LIST");
    // The size says 3 although 4 bytes follow, since padding is not counted. A reader that skips
    // just 3 finds the next tag one byte off.
    Put(b, 3, 4);
    b.insert(b.end(), {'a', 'b', 'c', 0});
  }
  Tag(b, "fmt ");
  // The extensible header adds 24 bytes to the basic 16: 2 + 2 + 4 + 2 + 14, written in the block
  // below.
  Put(b, w.extensible ? 40 : 16, 4);
  Put(b, w.extensible ? 0xFFFE : w.format, 2);
  Put(b, w.channels, 2);
  Put(b, w.rate, 4);
  const uint32_t align = static_cast<uint32_t>(w.channels * w.bits / 8 + w.blockAlignDelta);
  Put(b, w.rate * align, 4);
  Put(b, align, 2);
  Put(b, w.bits, 2);
  if (w.extensible) {
    Put(b, 22, 2);
    Put(b, w.bits, 2);
    Put(b, 0, 4);
    // The real format code sits here, in the first two bytes of the sub-format, because the usual
    // place holds 0xFFFE.
    Put(b, w.format, 2);
    b.insert(b.end(), 14, 0);  // the rest of the sub-format GUID
  }
  Tag(b, "data");
  Put(b, static_cast<uint32_t>(data.size()), 4);
  b.insert(b.end(), data.begin(), data.end());
  // The RIFF size leaves out the tag and the size field itself, 8 bytes together.
  const uint32_t riff = static_cast<uint32_t>(b.size() - 8);
  for (int i = 0; i < 4; ++i) b[4 + static_cast<size_t>(i)] = static_cast<uint8_t>(riff >> (8 * i));
  return b;
}

std::vector<uint8_t> Floats(std::initializer_list<float> values) {
  std::vector<uint8_t> b;
  for (float v : values) {
    uint32_t u;
    // memcpy takes the bit pattern without an illegal pointer cast, and Put then fixes the byte
    // order whatever the host uses.
    std::memcpy(&u, &v, 4);
    Put(b, u, 4);
  }
  return b;
}

TEST(AudioClipWav, DecodesEveryPcmWidthFloatAndTheExtensibleHeader) {
  struct Case {
    const char* what;
    WavSpec spec;
    std::vector<uint8_t> data;
    std::vector<float> expected;
  };
  // Samples are scaled so that the lowest value is -1. 8-bit data is centred on 128: (192 - 128) /
  // 128 = 0.5. In 16-bit, 00 40 is 0x4000, and 16384 / 32768 = 0.5. In 24-bit, 00 00 C0 is
  // negative and gives -4194304 / 8388608 = -0.5.
  const std::vector<Case> cases = {
      {"8-bit unsigned", {.bits = 8}, {0, 128, 192}, {-1.0f, 0.0f, 0.5f}},
      {"16-bit", {.bits = 16}, {0x00, 0x80, 0x00, 0x40, 0xFF, 0xFF}, {-1.0f, 0.5f, -1.0f / 32768}},
      {"24-bit", {.bits = 24}, {0x00, 0x00, 0xC0, 0x00, 0x00, 0x40}, {-0.5f, 0.5f}},
      {"32-bit", {.bits = 32}, {0x00, 0x00, 0x00, 0xC0}, {-0.5f}},
      {"float", {.format = 3, .bits = 32}, Floats({0.25f, -0.75f}), {0.25f, -0.75f}},
      {"extensible 16-bit stereo", {.channels = 2, .bits = 16, .extensible = true}, {0x00, 0x40, 0x00, 0xC0}, {0.5f, -0.5f}},
  };
  for (const Case& c : cases) {
    auto clip = AudioClip::DecodeWav(Wav(c.spec, c.data, /*withListChunk=*/true), "test.wav");
    // Samples are counted over all channels: the stereo case has two samples but one frame.
    ASSERT_EQ(clip->samples.size(), c.expected.size()) << c.what;
    for (size_t i = 0; i < c.expected.size(); ++i) EXPECT_NEAR(clip->samples[i], c.expected[i], 1e-6) << c.what << " [" << i << "]";
    EXPECT_EQ(clip->channels, c.spec.channels) << c.what;
    EXPECT_EQ(clip->frequency, 22050) << c.what;
    EXPECT_NEAR(clip->length, static_cast<double>(clip->Frames()) / 22050.0, 1e-7) << c.what;
  }
}

TEST(AudioClipWav, BrokenFilesNameTheFileAndTheField) {
  std::vector<uint8_t> cut = Wav({}, {1, 2, 3, 4});
  // The data chunk still claims 4 bytes, but 2 are left.
  cut.resize(cut.size() - 2);
  std::vector<uint8_t> noData = Wav({}, {});
  // Takes off the tag and size of the empty data chunk, 8 bytes, so the file ends after its format
  // chunk.
  noData.resize(noData.size() - 8);
  struct Case {
    std::vector<uint8_t> bytes;
    std::string field;
    std::string says;
  };
  // The data fits the header where another field is under test: six 16-bit channels need 12 bytes,
  // exactly one frame. In the last case a stereo frame is 4 bytes, so 3 bytes are not a whole
  // number of frames.
  const std::vector<Case> cases = {
      {{'n', 'o', 'p', 'e'}, "RIFF", "not a WAV file"},
      {cut, "data", "cut short"},
      {noData, "data", "no data chunk"},
      {Wav({.format = 2}, {0, 0}), "fmt.audioFormat", "format 2"},
      {Wav({.channels = 6}, std::vector<uint8_t>(12)), "fmt.channels", "6 channels"},
      {Wav({.rate = 0}, {0, 0}), "fmt.sampleRate", "0 Hz"},
      {Wav({.bits = 12}, {0, 0}), "fmt.bitsPerSample", "12 bits"},
      {Wav({.format = 3, .bits = 16}, {0, 0}), "fmt.bitsPerSample", "float: 32"},
      {Wav({.blockAlignDelta = 2}, {0, 0}), "fmt.blockAlign", "4 bytes per frame"},
      {Wav({.channels = 2}, {0, 0, 0}), "data", "whole number"},
  };
  for (const Case& c : cases) {
    try {
      AudioClip::DecodeWav(c.bytes, "Sounds/Broken.wav");
      ADD_FAILURE() << "decoded a file that should fail on " << c.field;
    } catch (const AssetFormatError& e) {
      EXPECT_EQ(e.File(), "Sounds/Broken.wav");
      EXPECT_EQ(e.Field(), c.field) << e.what();
      EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << e.what();
    }
  }
}

class AudioClipResources : public EngineFixture {
 protected:
  // Resources is static, so the root and the loaded clips would otherwise live on into later
  // tests.
  ~AudioClipResources() override { Resources::Reset(); }
};

TEST_F(AudioClipResources, WavFilesLoadByNameOnceRegisteredAndABrokenOneNamesItsFile) {
  const auto root = DataFolder() / "resources";
  std::filesystem::create_directories(root / "Sounds");
  const auto good = Wav({}, {0x00, 0x40, 0x00, 0x40});
  std::ofstream(root / "Sounds/Beep.wav", std::ios::binary).write(reinterpret_cast<const char*>(good.data()), static_cast<std::streamsize>(good.size()));
  // The RIFF and WAVE tags are right, but the 4 bytes after them are too few for a chunk header of
  // 8, so the error names the absent fmt chunk.
  std::ofstream(root / "Sounds/Bad.wav", std::ios::binary) << "RIFFxxxxWAVEjunk";
  Resources::SetRoot(root);

  EXPECT_EQ(Resources::Load<AudioClip>("Sounds/Beep"), nullptr) << "without the file type a .wav is not a resource";
  // The null above must not be remembered, as the same name has to load once the type is
  // registered.
  AudioClip::RegisterFileTypes();
  auto clip = Resources::Load<AudioClip>("Sounds/Beep");
  ASSERT_NE(clip, nullptr);
  EXPECT_EQ(clip->name, "Sounds/Beep");
  EXPECT_EQ(clip->Frames(), 2u);
  EXPECT_EQ(Resources::Load<AudioClip>("Sounds/Beep"), clip) << "loaded once, shared";
  try {
    Resources::Load<AudioClip>("Sounds/Bad");
    FAIL() << "a broken WAV must not load";
  } catch (const AssetFormatError& e) {
    EXPECT_NE(e.File().find("Sounds/Bad.wav"), std::string::npos);
    EXPECT_EQ(e.Field(), "fmt");
  }
  // With the cache emptied, LoadAll has to find the clip on disk, and Beep is the one file left
  // there.
  Resources::UnloadAll();
  std::filesystem::remove(root / "Sounds/Bad.wav");
  const auto all = ResourcesApi::Current()->LoadAll("Sounds", AssetType::Of<AudioClip>());
  ASSERT_EQ(all.size(), 1u);
  EXPECT_EQ(all[0]->name, "Sounds/Beep");
}

// The build's own sounds: every clip the game names decodes, is short and leaves headroom, and the
// loops join without a jump.
TEST(GameSounds, EveryClipOfTheBuildDecodesAndTheLoopsJoin) {
  const std::filesystem::path dir = engine::testing::AssetsFolder() / "resources" / "Sounds";
  const char* names[] = {"Footsteps", "Spray", "Hit", "TakeResource", "FlaskBurst", "EnterZone",
                         "RefillFlask", "SetPaint", "SetResource", "Painted", "Land", "ResourceGet",
                         "OpenZone", "Rescue", "Ambient01", "Ambient02", "Ambient03"};
  // These are std::string so that the find below compares text; two const char arrays would
  // compare pointers.
  const std::string loops[] = {"Footsteps", "Spray", "Ambient01", "Ambient02", "Ambient03"};
  for (const char* name : names) {
    auto clip = AudioClip::LoadWav(dir / (std::string(name) + ".wav"));
    EXPECT_EQ(clip->channels, 1) << name;
    EXPECT_EQ(clip->frequency, 22050) << name;
    EXPECT_GT(clip->length, 0.05f) << name;
    EXPECT_LE(clip->length, 6.0f) << name;
    float peak = 0;
    for (float v : clip->samples) peak = std::max(peak, std::fabs(v));
    EXPECT_GT(peak, 0.1f) << name;
    EXPECT_LE(peak, 0.61f) << name << " leaves room for the others in the mix";
    if (std::find(std::begin(loops), std::end(loops), name) != std::end(loops)) {
      float steepest = 0;  // the largest step between neighbouring samples inside the clip
      for (size_t i = 1; i < clip->samples.size(); ++i)
        steepest = std::max(steepest, std::fabs(clip->samples[i] - clip->samples[i - 1]));
      // When a loop repeats, its last sample is followed by its first. That step may be no larger
      // than the steepest one inside the clip, so the join does not stand out from the sound
      // itself.
      EXPECT_LE(std::fabs(clip->samples.front() - clip->samples.back()), steepest) << name << " clicks where it loops";
    } else
      EXPECT_LT(std::fabs(clip->samples.back()), 0.01f) << name << " ends in silence";
  }
}

}  // namespace
}  // namespace engine::testing
