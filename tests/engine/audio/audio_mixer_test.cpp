/*
 * Checks the engine's mixed 16-bit output sample by sample. Sources get clips of known values and
 * are started with Play, Step runs game frames, and an attached capture collects what the mixer
 * writes. At 8000 Hz a 0.02 s game frame yields 160 output frames, so a position in the capture
 * tells exactly when something was heard. Changes made between two Step calls are expected from
 * the next frame's first sample on, which is why the order of Play, Step and Stop matters in each
 * test.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <stdexcept>
#include <vector>

#include "engine/audio/audio_clip.hpp"
#include "engine/audio/audio_listener.hpp"
#include "engine/audio/audio_mixer.hpp"
#include "engine/audio/audio_source.hpp"
#include "engine/audio/wav_file_output.hpp"
#include "tests/support/audio_capture.hpp"
#include "tests/support/engine_fixture.hpp"

namespace engine::testing {
namespace {

constexpr int kRate = 8000;         // output frames per second in these tests
constexpr int64_t kFrameLen = 160;  // output frames per 0.02 s frame

std::shared_ptr<AudioClip> Constant(float value, int frames, int rate = kRate, int channels = 1) {
  return std::make_shared<AudioClip>("Constant", std::vector<float>(static_cast<size_t>(frames * channels), value),
                                     channels, rate);
}
// Rises evenly to 0.5, so a sample's value tells its place in the clip. It starts at i + 1 because
// a first sample of 0 could not be told from silence: with 1600 frames the first one is 0.5 /
// 1600, or 10 in PCM.
std::shared_ptr<AudioClip> Ramp(int frames) {
  std::vector<float> s(static_cast<size_t>(frames));
  for (int i = 0; i < frames; ++i) s[static_cast<size_t>(i)] = 0.5f * static_cast<float>(i + 1) / static_cast<float>(frames);
  return std::make_shared<AudioClip>("Ramp", std::move(s), 1, kRate);
}
// Expected output for a mix value, rounded to nearest: 0.25 gives 8191.75, so 8192. The value must
// lie in -1..1, since anything larger does not fit 16 bits.
int16_t Pcm(float v) { return static_cast<int16_t>(std::lround(v * 32767.0f)); }

class AudioMixerTest : public EngineFixture {
 protected:
  AudioSource& NewSource(std::shared_ptr<AudioClip> clip, bool loop = false) {
    auto& source = GameObject::Create("Speaker").AddComponent<AudioSource>();
    // Sound starts only with an explicit Play, so tests can count frames from that call.
    source.playOnAwake = false;
    source.clip = std::move(clip);
    source.loop = loop;
    return source;
  }
  // Attached before the test body runs, so index 0 is the first sample of the first Step.
  std::shared_ptr<AudioCapture> capture = AudioCapture::Attach();
  int16_t positive = 0;  // a loud sum of positive samples, for its negative twin
};

TEST_F(AudioMixerTest, LoopSoundsWhileItsSourcePlaysAndStopsWithTheFrameOfStop) {
  auto clip = Ramp(300);  // loops every 300 frames, not a whole number of game frames
  auto& source = NewSource(clip, /*loop=*/true);
  Step(5);
  source.Play();
  Step(25);
  source.Stop();
  Step(10);
  ASSERT_EQ(capture->samples.size(), 40u * kFrameLen);
  EXPECT_EQ(SoundSpans(capture->samples, 1), (std::vector<SoundSpan>{{5 * kFrameLen, 30 * kFrameLen}}));
  // 25 game frames are 4000 output frames, 13 loops and a third. The stride of 37 lands on a
  // different clip position each loop: f = 1133 is 333 frames in, so clip frame 33.
  for (int64_t f = 5 * kFrameLen; f < 30 * kFrameLen; f += 37)
    EXPECT_NEAR(capture->samples[static_cast<size_t>(f)], Pcm(clip->samples[static_cast<size_t>((f - 5 * kFrameLen) % 300)]), 2)
        << "frame " << f;
}

TEST_F(AudioMixerTest, OneShotSoundsForItsLengthAndLeavesTheMixer) {
  auto& source = NewSource(Constant(0.25f, 400));
  Step(5);
  source.Play();
  Step(10);
  // Play comes after 5 * 160 = 800 frames and the clip lasts 400. The end at 1200 falls in the
  // middle of a game frame, so the mixer has to stop inside its block and not at the next
  // boundary.
  EXPECT_EQ(SoundSpans(capture->samples, 1), (std::vector<SoundSpan>{{800, 1200}}));
  EXPECT_EQ(capture->samples[900], Pcm(0.25f));
  EXPECT_FALSE(source.IsPlaying());
  EXPECT_EQ(AudioMixer::Current().TrackedSources(), 0u);
}

TEST_F(AudioMixerTest, ListenerPauseSilencesTheMixAndResumesWhereTheSoundWas) {
  auto clip = Ramp(1600);
  NewSource(clip).Play();
  Step(5);  // clip frames 0..800
  AudioListener::SetPause(true);
  Step(10);
  AudioListener::SetPause(false);
  Step(10);
  // The ten paused frames still write 1600 samples of silence, so the second half starts at 800 +
  // 1600 = 2400.
  EXPECT_EQ(SoundSpans(capture->samples, 1), (std::vector<SoundSpan>{{0, 800}, {2400, 3200}}));
  // Neighbouring ramp samples are about 10 PCM steps apart, so a tolerance of 2 still catches a
  // resume that is one frame off.
  for (int64_t k = 0; k < 800; k += 50)
    EXPECT_NEAR(capture->samples[static_cast<size_t>(2400 + k)], Pcm(clip->samples[static_cast<size_t>(800 + k)]), 2);
}

TEST_F(AudioMixerTest, PlaysOnAtTimeScaleZero) {
  Time::SetTimeScale(0);
  // Five frames give 800 output frames, more than the clip's 400, so the sound must both start and
  // end while game time stands still.
  NewSource(Constant(0.25f, 400)).Play();
  Step(5);
  Time::SetTimeScale(1);
  EXPECT_EQ(SoundSpans(capture->samples, 1), (std::vector<SoundSpan>{{0, 400}}));
}

TEST_F(AudioMixerTest, LoudSourcesTogetherBendBelowFullScaleAndQuietOnesAddExactly) {
  NewSource(Constant(0.2f, 800)).Play();
  NewSource(Constant(0.2f, 800)).Play();
  Step(1);
  EXPECT_EQ(capture->samples[10], Pcm(0.4f));

  auto& a = NewSource(Constant(0.9f, 800));
  auto& b = NewSource(Constant(0.9f, 800));
  auto& c = NewSource(Constant(0.3f, 800));
  a.Play();
  b.Play();
  Step(1);  // 1.8 (with the two quiet ones still playing: 2.2)
  c.Play();
  Step(1);  // 2.5
  // Index 10 within the second game frame, where the sum is 0.2 + 0.2 + 0.9 + 0.9 = 2.2. The next
  // line reads the same place one frame later, with 0.3 more.
  const int16_t twoLoud = capture->samples[kFrameLen + 10];
  const int16_t threeLoud = capture->samples[2 * kFrameLen + 10];
  EXPECT_GT(twoLoud, Pcm(0.9f));
  EXPECT_LT(twoLoud, threeLoud) << "louder input stays louder: nothing is flattened";
  EXPECT_LT(threeLoud, 32767);
}

TEST_F(AudioMixerTest, LoudNegativeSamplesBendLikePositiveOnesAndNeverWrapAround) {
  // The positive pass must come first: it stores the value that the negative pass is compared
  // with.
  for (float sign : {1.0f, -1.0f}) {
    SCOPED_TRACE(sign);
    // Makes index 10 belong to this pass. The earlier sources are over by then, as 160 frames fill
    // one of the two stepped frames.
    capture->samples.clear();
    NewSource(Constant(sign * 0.9f, 160)).Play();
    NewSource(Constant(sign * 0.9f, 160)).Play();
    Step(2);
    const int16_t twoLoud = capture->samples[10];
    EXPECT_GT(std::abs(twoLoud), Pcm(0.9f)) << "louder than one source";
    EXPECT_LT(std::abs(twoLoud), 32767) << "below full scale";
    // A sum of 1.8 is 58981 in PCM; cut to 16 bits it would turn into -6555, which this check
    // would notice.
    EXPECT_EQ(twoLoud < 0, sign < 0) << "keeps its sign";
    if (sign < 0) {
      EXPECT_EQ(twoLoud, -positive) << "the knee is the same on both sides";
    }
    positive = twoLoud;
  }
}

// The last clip frame of a one-shot fades towards silence, not towards the clip's first frame: a clip
// that starts loud and rests at 0.2 ends, between output frames, between 0 and 0.2.
TEST_F(AudioMixerTest, AOneShotEndsTowardsSilenceWithoutAClick) {
  std::vector<float> s(200, 0.2f);
  s[0] = -0.8f;
  auto clip = std::make_shared<AudioClip>("Knock", std::move(s), 1, kRate / 2);  // each clip frame spans two output frames
  NewSource(clip).Play();
  Step(5);
  ASSERT_EQ(SoundSpans(capture->samples, 1).size(), 1u);
  const SoundSpan heard = SoundSpans(capture->samples, 1)[0];
  ASSERT_EQ(heard.end, 400);
  for (int64_t f = 380; f < heard.end; ++f) {
    EXPECT_GE(capture->samples[static_cast<size_t>(f)], 0) << "frame " << f;
    EXPECT_LE(capture->samples[static_cast<size_t>(f)], Pcm(0.2f)) << "frame " << f;
  }
  // Output frame 399 lies at clip position 199.5, between the last clip frame and what follows it.
  // Fading to silence gives (0.2 + 0) / 2 = 0.1; blending with the first clip frame would give
  // (0.2 - 0.8) / 2 = -0.3.
  EXPECT_NEAR(capture->samples[399], Pcm(0.1f), 2) << "half way from 0.2 to silence";
}

// The expected length is clipFrames * 8000 / (clipRate * pitch): 400 frames at 16000 Hz and pitch
// 0.5 give 400, and 2205 frames at 22050 Hz give 800.
struct RateCase {
  int clipRate;
  float pitch;
  int clipFrames;
  int64_t heardFrames;  // at the 8 kHz output
};

TEST_F(AudioMixerTest, ClipRateAndPitchSetHowLongAClipSounds) {
  const RateCase cases[] = {
      {8000, 1, 400, 400}, {8000, 2, 400, 200}, {4000, 1, 400, 800}, {16000, 0.5f, 400, 400}, {22050, 1, 2205, 800},
  };
  // Where the current case's samples begin. Ten steps are 1600 output frames, twice the longest
  // case, so no clip reaches into the next case's part.
  int64_t at = 0;
  for (const RateCase& c : cases) {
    auto& source = NewSource(Constant(0.25f, c.clipFrames, c.clipRate));
    source.pitch = c.pitch;
    source.Play();
    Step(10);
    const std::vector<int16_t> part(capture->samples.begin() + at, capture->samples.end());
    const auto spans = SoundSpans(part, 1);
    ASSERT_EQ(spans.size(), 1u) << c.clipRate << " Hz, pitch " << c.pitch;
    EXPECT_EQ(spans[0].begin, 0);
    EXPECT_NEAR(static_cast<double>(spans[0].end), static_cast<double>(c.heardFrames), 1.0) << c.clipRate << " Hz, pitch " << c.pitch;
    at = static_cast<int64_t>(capture->samples.size());
  }
}

TEST_F(AudioMixerTest, SourceAndListenerVolumesScaleTheMix) {
  auto& source = NewSource(Constant(0.8f, 8000));
  source.volume = 0.5f;
  source.Play();
  AudioListener::SetVolume(0.5f);
  Step(1);
  AudioListener::SetVolume(0);
  Step(1);
  // 0.8 * 0.5 * 0.5 = 0.2: the two volumes multiply. The listener volume was set after Play and
  // still counts.
  EXPECT_EQ(capture->samples[10], Pcm(0.2f));
  EXPECT_EQ(capture->samples[kFrameLen + 10], 0);
}

// A volume outside 0..1, on the source or the listener, counts as its nearest end: a source at 3 is no
// louder than at 1, and a master volume of 2 does not double the mix. A volume that is no number is 0.
TEST_F(AudioMixerTest, VolumesOutsideZeroToOneCountAsTheNearestEnd) {
  struct Case {
    float source, listener, heard;
  };
  auto& source = NewSource(Constant(0.2f, 8000), true);
  source.Play();
  int64_t frame = 0;
  // Each volume is limited before they are multiplied: 0.5 and 1.5 give 0.5 * 1 * 0.2 = 0.1, while
  // limiting only the product 0.75 would give 0.15.
  for (const Case c : {Case{3, 1, 0.2f}, Case{1, 2, 0.2f}, Case{4, 4, 0.2f}, Case{0.5f, 1.5f, 0.1f}, Case{-1, 1, 0},
                       Case{1, -0.5f, 0}, Case{std::nanf(""), 1, 0}, Case{1, std::nanf(""), 0},
                       Case{std::numeric_limits<float>::infinity(), 1, 0.2f}}) {
    source.volume = c.source;
    AudioListener::SetVolume(c.listener);
    Step(1);
    EXPECT_EQ(capture->samples[static_cast<size_t>(frame * kFrameLen + 10)], Pcm(c.heard))
        << "source " << c.source << ", listener " << c.listener;
    ++frame;
  }
}

TEST_F(AudioMixerTest, DeactivatedSourcesFallSilentAtTheirFrameAndDestroyedOnesWithTheirDestroy) {
  auto& gone = NewSource(Constant(0.25f, 8000), true);
  auto& hidden = NewSource(Constant(0.25f, 8000), true);
  gone.Play();
  hidden.Play();
  Step(2);
  Destroy(gone.GetGameObject());
  hidden.GetGameObject().SetActive(false);
  Step(3);
  // Deactivation stops at once; a destroy takes effect at the end of the next frame, which still
  // hears the source.
  EXPECT_EQ(SoundSpans(capture->samples, 1), (std::vector<SoundSpan>{{0, 3 * kFrameLen}}));
  // Two sources at 0.25 add up to 0.5 in the first frame. In the third, only the one awaiting its
  // destroy is left.
  EXPECT_EQ(capture->samples[10], Pcm(0.5f));
  EXPECT_EQ(capture->samples[2 * kFrameLen + 10], Pcm(0.25f));
}

TEST_F(AudioMixerTest, StereoOutputCarriesMonoClipsOnBothChannels) {
  AudioMixer::Current().CloseOutputs();  // the format changes only without outputs
  auto stereo = AudioCapture::Attach({.sampleRate = 8000, .channels = 2});
  NewSource(Constant(0.25f, 800)).Play();
  Step(1);
  ASSERT_EQ(stereo->samples.size(), 2u * kFrameLen);
  // Stereo samples are interleaved, so 20 and 21 are the two channels of output frame 10.
  EXPECT_EQ(stereo->samples[20], Pcm(0.25f));
  EXPECT_EQ(stereo->samples[21], Pcm(0.25f));
  EXPECT_TRUE(capture->closed);
}

TEST_F(AudioMixerTest, WavFileHoldsTheWholeMixSampleForSample) {
  const auto path = DataFolder() / "mix.wav";
  AudioMixer::Current().AddOutput(std::make_shared<WavFileOutput>(path, AudioMixer::Current().Format()));
  NewSource(Ramp(500)).Play();
  Step(5);
  // Closing comes before loading, so that the file is finished when it is read back.
  AudioMixer::Current().CloseOutputs();
  auto clip = AudioClip::LoadWav(path);
  ASSERT_EQ(clip->frequency, kRate);
  ASSERT_EQ(clip->Frames(), capture->samples.size());
  // Multiplying by 32768 undoes the loader's scaling. A 16-bit value divided by 32768 is exact in
  // a float, so the comparison needs no tolerance.
  for (size_t i = 0; i < clip->samples.size(); ++i)
    ASSERT_EQ(std::lround(clip->samples[i] * 32768.0f), capture->samples[i]) << "sample " << i;
}

TEST_F(AudioMixerTest, AFailingOutputIsDroppedOnceAndTheOthersGoOn) {
  // An output that fails on every write; the count shows whether the mixer calls it again after
  // the first failure.
  struct Full final : IAudioOutput {
    int writes = 0;
    void Write(std::span<const int16_t>) override {
      ++writes;
      throw std::runtime_error("cannot write the audio file 'full.wav'");
    }
  };
  auto full = std::make_shared<Full>();
  AudioMixer::Current().AddOutput(full);
  NewSource(Constant(0.25f, 8000)).Play();
  Step(3);
  EXPECT_EQ(full->writes, 1);
  EXPECT_EQ(LogCapture().Count(LogType::Error, "audio output dropped: cannot write the audio file 'full.wav'"), 1u);
  EXPECT_EQ(capture->samples.size(), 3u * kFrameLen);
  EXPECT_EQ(AudioMixer::Current().DroppedOutputs(), 1u) << "the run can tell its file is incomplete";
}

TEST_F(AudioMixerTest, PlayRecordingKeepsOnlyTheMostRecentPlays) {
  auto& source = NewSource(Constant(0.1f, 10));
  AudioSource::ClearRecording();
  // The volume serves as a serial number for each play. Of 1100 plays the last 1024 stay, so the
  // oldest kept is number 1100 - 1024 = 76.
  for (int i = 0; i < 1100; ++i) {
    source.volume = static_cast<float>(i) / 1100.0f;
    source.Play();
  }
  ASSERT_EQ(AudioSource::Recording().size(), 1024u);
  EXPECT_FLOAT_EQ(AudioSource::Recording().back().volume, 1099.0f / 1100.0f);
  EXPECT_FLOAT_EQ(AudioSource::Recording().front().volume, 76.0f / 1100.0f);
  int i = 76;  // oldest first across the ring's wrap
  for (const AudioPlayRecord& record : AudioSource::Recording()) EXPECT_FLOAT_EQ(record.volume, static_cast<float>(i++) / 1100.0f);
  EXPECT_EQ(i, 1100);
  AudioSource::ClearRecording();
  source.Play();
  ASSERT_EQ(AudioSource::Recording().size(), 1u);
  EXPECT_FLOAT_EQ(AudioSource::Recording()[0].volume, 1099.0f / 1100.0f);
  EXPECT_EQ(AudioMixer::Current().TrackedSources(), 1u) << "a source is tracked once however often it plays";
}

}  // namespace
}  // namespace engine::testing
