/*
 * Checks when a source counts as playing, where it stands in its clip and which plays are
 * recorded, without looking at any samples. Clips are made from a name and a length in seconds,
 * and Step moves the audio clock by 0.02 s a frame, so each expected end is a count of frames. The
 * play recording is shared by all sources and is emptied before each test.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <memory>

#include "engine/assets/resources.hpp"
#include "engine/audio/audio_clip.hpp"
#include "engine/audio/audio_listener.hpp"
#include "engine/audio/audio_source.hpp"
#include "tests/support/engine_fixture.hpp"

namespace engine::testing {
namespace {

class AudioSourceTest : public EngineFixture {
 protected:
  // Without this, the checks on the recording's size could count plays from before the test.
  void SetUp() override { AudioSource::ClearRecording(); }

  // The clip is set after the component is added, so adding it starts nothing even though
  // playOnAwake keeps its default.
  AudioSource& NewSource(float clipLength) {
    auto& source = GameObject::Create("Speaker").AddComponent<AudioSource>();
    source.clip = std::make_shared<AudioClip>("Hit", clipLength);
    return source;
  }
};

TEST_F(AudioSourceTest, PlaysForTheClipLengthOfGameTimeAndRecordsThePlay) {
  auto& source = NewSource(0.1f);
  source.volume = 0.5f;
  source.Play();
  EXPECT_TRUE(source.IsPlaying());
  Step(4);  // 0.08 s
  EXPECT_TRUE(source.IsPlaying());
  Step(1);  // 0.1 s
  // Reaching the clip's length exactly already ends the play; it does not last one frame more.
  EXPECT_FALSE(source.IsPlaying());
  ASSERT_EQ(AudioSource::Recording().size(), 1u);
  EXPECT_EQ(AudioSource::Recording()[0].clip, "Hit");
  EXPECT_FLOAT_EQ(AudioSource::Recording()[0].volume, 0.5f);
}

TEST_F(AudioSourceTest, PitchChangesHowLongTheClipLasts) {
  auto& source = NewSource(0.2f);
  source.pitch = 2;
  source.Play();
  Step(4);  // 0.08 s = 0.16 s of clip
  EXPECT_TRUE(source.IsPlaying());
  // Five frames are 0.1 s, which at pitch 2 uses up the whole 0.2 s clip.
  Step(1);
  EXPECT_FALSE(source.IsPlaying());
}

TEST_F(AudioSourceTest, LoopPlaysUntilStopped) {
  auto& source = NewSource(0.1f);
  source.loop = true;
  source.Play();
  Step(23);
  EXPECT_TRUE(source.IsPlaying());
  // Time gives the place within the current loop, not the total: four full loops are taken off.
  EXPECT_NEAR(source.Time(), 0.06f, 1e-4f);  // 0.46 s into a 0.1 s loop
  source.Stop();
  EXPECT_FALSE(source.IsPlaying());
}

TEST_F(AudioSourceTest, ListenerPauseHoldsSourcesWhichStillReportPlaying) {
  auto& source = NewSource(0.1f);
  source.Play();
  Step(2);
  AudioListener::SetPause(true);
  EXPECT_TRUE(AudioListener::IsPaused());
  // A full second, ten times the clip's length, so a clock that kept running would have ended the
  // play.
  Step(50);
  EXPECT_TRUE(source.IsPlaying());
  EXPECT_NEAR(source.Time(), 0.04f, 1e-4f);
  AudioListener::SetPause(false);
  // Goes on from 0.04 s: two frames reach 0.08 s, and the third reaches the end at 0.1 s.
  Step(2);
  EXPECT_TRUE(source.IsPlaying());
  Step(1);
  EXPECT_FALSE(source.IsPlaying());
}

TEST_F(AudioSourceTest, PlaysOnAtTimeScaleZero) {
  auto& source = NewSource(0.1f);
  source.Play();
  Time::SetTimeScale(0);
  Step(4);
  EXPECT_TRUE(source.IsPlaying());
  Step(1);
  EXPECT_FALSE(source.IsPlaying()) << "the audio clock runs on unscaled time";
  Time::SetTimeScale(1);
}

TEST_F(AudioSourceTest, DeactivationStopsAndPlayOnAwakeRestartsOnActivation) {
  auto& source = NewSource(1.0f);
  // The source was already active before it had a clip, so it has to go off and on again for
  // playOnAwake to act.
  source.GetGameObject().SetActive(false);
  source.GetGameObject().SetActive(true);
  EXPECT_TRUE(source.IsPlaying()) << "playOnAwake with a clip starts on activation";
  source.GetGameObject().SetActive(false);
  EXPECT_FALSE(source.IsPlaying());
  source.playOnAwake = false;
  source.GetGameObject().SetActive(true);
  EXPECT_FALSE(source.IsPlaying());
  source.playOnAwake = true;
  source.GetGameObject().SetActive(false);
  source.GetGameObject().SetActive(true);
  EXPECT_TRUE(source.IsPlaying());
}

TEST_F(AudioSourceTest, InactiveSourceOrMissingClipPlaysNothing) {
  auto& source = NewSource(1.0f);
  // Keeps the activation further down from starting the source by itself, which would add a
  // record.
  source.playOnAwake = false;
  source.GetGameObject().SetActive(false);
  AudioSource::ClearRecording();
  source.Play();
  EXPECT_FALSE(source.IsPlaying());
  EXPECT_TRUE(LogCapture().Contains(LogType::Warning, "Can not play a disabled audio source"));
  source.GetGameObject().SetActive(true);
  source.clip = nullptr;
  source.Play();
  EXPECT_FALSE(source.IsPlaying());
  // Covers both refused plays, the one on the inactive object and the one without a clip.
  EXPECT_TRUE(AudioSource::Recording().empty());
}

TEST_F(AudioSourceTest, ClipLoadsFromJsonAndABadLengthNamesFileAndField) {
  const auto root = DataFolder() / "resources";
  std::filesystem::create_directories(root);
  // The temporary stream closes at the end of the statement, so the text is on disk before
  // anything loads it.
  std::ofstream(root / "Ping.json") << R"({"length": 0.75})";
  std::ofstream(root / "Broken.json") << R"({"length": -1})";
  Resources::SetRoot(root);
  auto clip = Resources::Load<AudioClip>("Ping");
  ASSERT_NE(clip, nullptr);
  EXPECT_EQ(clip->name, "Ping");
  EXPECT_FLOAT_EQ(clip->length, 0.75f);
  try {
    Resources::Load<AudioClip>("Broken");
    FAIL() << "a negative length must not load";
  } catch (const AssetFormatError& e) {
    // The error has to lead to the faulty asset, so both the file and the field in it are checked.
    EXPECT_NE(e.File().find("Broken.json"), std::string::npos);
    EXPECT_EQ(e.Field(), "length");
  }
  Resources::Reset();
}

}  // namespace
}  // namespace engine::testing
