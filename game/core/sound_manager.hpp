#pragma once
// The game's pooled sound player and the user's sound and vibration switches.
//
// `PlaySound` hands out an idle audio source of the current level (a pooled one, most recently
// returned first, or a new object "SoundObject"), parented to the level's recycler
// (SoundManagerComponent), and plays the clip on it; the recycler returns it to the pool once it has
// stopped. `Init` renews the recycler when each level starts; before the first Init, and after the
// recycler's scene has unloaded until the next Init, PlaySound throws engine::MissingReferenceError.
//
// `OnSounds` records the user's sound switch; the sound player does not read it (the settings window
// pauses and resumes all engine audio with it). `OnVibration` gates every haptic pattern of the game:
// play them through `PlayHaptic`, or test the flag at the call site. Main thread only.
#include <vector>
#include <memory>

#include "engine/audio/audio_clip.hpp"
#include "engine/audio/audio_source.hpp"
#include "game/core/singleton.hpp"
#include "game/core/sound_manager_component.hpp"
#include "platform/haptics/haptics.hpp"
#include "sdk/foundation/vexo_sound_switches.hpp"

namespace game {

class SoundManager : public Singleton<SoundManager> {
 public:
  // The SDK's switches, which the default settings window writes (true at start).
  static inline bool& OnVibration = vexo::VexoSoundSwitches::OnVibration;
  static inline bool& OnSounds = vexo::VexoSoundSwitches::OnSounds;

  // Plays the clip (looped or once) on a source from `Instance()->GetSound()` and returns that source.
  static engine::AudioSource& PlaySound(const std::shared_ptr<engine::AudioClip>& clip, bool isLoop);
  // Puts the source first in the instance's pool, stops it and deactivates its object (which stays
  // under the recycler).
  static void PutPoolSound(engine::AudioSource& audioSource);
  // Plays the haptic pattern when OnVibration is true; otherwise nothing.
  static void PlayHaptic(platform::HapticPattern pattern);

  // An idle source, handed to the recycler.
  engine::AudioSource& GetSound();
  // A new level: empties the sound pool and makes a new recycler object "SoundManager" in the active
  // scene (or the scene being loaded).
  void Init();
  // Empties the instance's pool.
  void ClearPool();

  size_t PooledCount() const { return _poolAudioSources.size(); }
  SoundManagerComponent* Recycler() const { return _component.TryGet(); }

 private:
  static SoundManager& Require();

  static constexpr size_t kSoundsAtOnce = 32;
  // Idle, most recently returned last (taken first); a vector keeps its room, so returning a
  // source to the pool allocates nothing.
  std::vector<engine::Ref<engine::AudioSource>> _poolAudioSources;
  engine::Ref<SoundManagerComponent> _component;                  // the current level's recycler
};

}  // namespace game
