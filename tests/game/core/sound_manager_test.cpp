/*
 * Checks sound playback through a manager that outlives levels and a recycler that belongs to the
 * current one. Init makes a new recycler and empties the pool, after which PlaySound takes a
 * pooled source or makes a new one under the recycler. Each frame the recycler returns sources
 * that have stopped, so a played source becomes available again without the caller doing anything.
 * The vibration switch is checked separately from playback.
 */
#include "game/core/sound_manager.hpp"

#include <gtest/gtest.h>

#include <memory>

#include "engine/audio/audio_listener.hpp"
#include "tests/support/engine_fixture.hpp"

namespace game::testing {
namespace {

using engine::AudioClip;
using engine::AudioSource;

class SoundManagerTest : public engine::testing::EngineFixture {
 protected:
  void SetUp() override {
    // The recordings are shared by all sources, so they are cleared to keep plays from earlier
    // tests out of the counts.
    AudioSource::ClearRecording();
    platform::Haptics::ClearRecording();
  }
  SoundManager& Manager() { return *SoundManager::Instance(); }

  // Both clips last 0.1 s, so stepping 0.2 s is enough to finish one that does not loop.
  std::shared_ptr<AudioClip> hit = std::make_shared<AudioClip>("Hit", 0.1f);
  std::shared_ptr<AudioClip> ambient = std::make_shared<AudioClip>("Ambient", 0.1f);
};

TEST_F(SoundManagerTest, BeforeInitPlaySoundFailsAndLeavesNothingBehind) {
  const size_t objects = GetWorld().LiveObjectCount();
  // The failing call makes the manager itself through Instance, which accounts for the one extra
  // object; no sound object may be left over.
  EXPECT_THROW(SoundManager::PlaySound(hit, false), engine::MissingReferenceError);
  EXPECT_EQ(GetWorld().LiveObjectCount(), objects + 1) << "only the singleton's own object was made";
  EXPECT_TRUE(AudioSource::Recording().empty());
}

TEST_F(SoundManagerTest, PlaySoundPlaysTheClipOnANewSourceUnderTheLevelsRecycler) {
  Manager().Init();
  SoundManagerComponent* recycler = Manager().Recycler();
  ASSERT_NE(recycler, nullptr);
  EXPECT_EQ(recycler->GetGameObject().Name(), "SoundManager");
  EXPECT_NE(recycler->GetGameObject().GetScene(), Manager().GetGameObject().GetScene())
      << "the recycler belongs to the level, the manager is kept across loads";

  AudioSource& source = SoundManager::PlaySound(ambient, true);
  EXPECT_EQ(source.GetGameObject().Name(), "SoundObject");
  EXPECT_EQ(source.GetTransform().Parent(), &recycler->GetTransform());
  EXPECT_FALSE(source.playOnAwake);
  EXPECT_TRUE(source.loop);
  EXPECT_TRUE(source.IsPlaying());
  ASSERT_EQ(AudioSource::Recording().size(), 1u);
  EXPECT_EQ(AudioSource::Recording()[0].clip, "Ambient");
  EXPECT_EQ(recycler->ActiveCount(), 1u);
}

TEST_F(SoundManagerTest, AStoppedSoundIsBackInThePoolAtTheNextFrameAndIsTheNextHandedOut) {
  Manager().Init();
  AudioSource& loop = SoundManager::PlaySound(ambient, true);
  AudioSource& first = SoundManager::PlaySound(hit, false);
  AudioSource& second = SoundManager::PlaySound(hit, false);
  // Both hits end within this time and are returned, while the loop goes on, which gives two
  // pooled sources and one active.
  StepSeconds(0.2);
  EXPECT_EQ(Manager().PooledCount(), 2u);
  EXPECT_FALSE(first.GetGameObject().ActiveSelf());
  EXPECT_EQ(first.GetTransform().Parent(), &Manager().Recycler()->GetTransform());
  EXPECT_TRUE(loop.IsPlaying()) << "a looping source is never returned";
  EXPECT_EQ(Manager().Recycler()->ActiveCount(), 1u);

  // Most recently returned first: the walk returned `first`, then `second`.
  AudioSource& next = SoundManager::PlaySound(hit, false);
  EXPECT_EQ(&next, &second);
  EXPECT_TRUE(next.GetGameObject().ActiveSelf());
  EXPECT_TRUE(next.IsPlaying());
  // The pool held first, then second, so this later request gets first and the pool is empty
  // again.
  EXPECT_EQ(&SoundManager::PlaySound(hit, false), &first);
  EXPECT_EQ(Manager().PooledCount(), 0u);
}

TEST_F(SoundManagerTest, PausedAudioIsNotRecycled) {
  Manager().Init();
  AudioSource& source = SoundManager::PlaySound(hit, false);
  // A paused source must not be mistaken for a stopped one. One second is ten times the clip's
  // length, yet nothing is returned; after the pause the clip still has to play out before it is
  // pooled.
  engine::AudioListener::SetPause(true);
  StepSeconds(1);
  EXPECT_EQ(Manager().PooledCount(), 0u);
  engine::AudioListener::SetPause(false);
  StepSeconds(0.2);
  EXPECT_EQ(Manager().PooledCount(), 1u);
  EXPECT_FALSE(source.GetGameObject().ActiveSelf());
}

TEST_F(SoundManagerTest, InitRenewsTheRecyclerAndEmptiesThePool) {
  Manager().Init();
  SoundManager::PlaySound(hit, false);
  StepSeconds(0.2);
  ASSERT_EQ(Manager().PooledCount(), 1u);
  // Kept for a comparison of addresses after the next Init, not for use.
  SoundManagerComponent* old = Manager().Recycler();
  Manager().Init();
  EXPECT_EQ(Manager().PooledCount(), 0u);
  EXPECT_NE(Manager().Recycler(), old);
  AudioSource& fresh = SoundManager::PlaySound(hit, false);
  EXPECT_EQ(fresh.GetTransform().Parent(), &Manager().Recycler()->GetTransform());
}

TEST_F(SoundManagerTest, OnceTheRecyclerIsGonePlaySoundFailsUntilTheNextInit) {
  Manager().Init();
  SoundManager::PlaySound(hit, false);
  // The manager survives, but its recycler does not. PlaySound must report this as a missing
  // reference until Init supplies a new recycler.
  engine::Destroy(Manager().Recycler()->GetGameObject());  // as when its level scene unloads
  Step();
  EXPECT_THROW(SoundManager::PlaySound(hit, false), engine::MissingReferenceError);
  Manager().Init();
  EXPECT_TRUE(SoundManager::PlaySound(hit, false).IsPlaying());
}

TEST_F(SoundManagerTest, SwitchesAreOnAtStartVibrationGatesHapticsAndSoundsDoNotGatePlaySound) {
  EXPECT_TRUE(SoundManager::OnSounds);
  EXPECT_TRUE(SoundManager::OnVibration);
  SoundManager::PlayHaptic(platform::HapticPattern::LightImpact);
  // Success is requested while vibration is off, so LightImpact must be the one pattern recorded.
  SoundManager::OnVibration = false;
  SoundManager::PlayHaptic(platform::HapticPattern::Success);
  EXPECT_THAT(platform::Haptics::Played(), ::testing::ElementsAre(platform::HapticPattern::LightImpact));

  // Turning sounds off does not silence PlaySound, so a caller that wants to respect this switch
  // has to test it before calling.
  SoundManager::OnSounds = false;
  Manager().Init();
  EXPECT_TRUE(SoundManager::PlaySound(hit, false).IsPlaying());
}

}  // namespace
}  // namespace game::testing
