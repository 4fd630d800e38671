#pragma once
// Plays one clip at a time. `Play` starts the clip from its beginning; the source reports that it is
// playing until the clip's length has passed on the audio clock (unscaled time less audio pauses, see
// audio_listener.hpp), divided by |pitch|; a looping source plays until `Stop`. What a playing source
// sounds like is the mixer's work (audio_mixer.hpp): it is heard from the frame after the call that
// started it until the frame after the one that stopped it.
//
// A source that is not active and enabled does not play ("Can not play a disabled audio source" on the
// warning channel); deactivating its object stops it; with `playOnAwake` it starts its clip on each
// activation. Main thread only.
#include <deque>
#include <memory>
#include <string>

#include "engine/audio/audio_clip.hpp"
#include "engine/core/component.hpp"

namespace engine {

// One call of Play that started a clip.
struct AudioPlayRecord {
  std::string clip;  // the clip's name
  bool loop = false;
  float volume = 1;
  float pitch = 1;
  double time = 0;  // scaled game time of the call
};

class AudioSource : public Component {
 public:
  std::shared_ptr<AudioClip> clip;
  float volume = 1;  // 0..1 (clamped when mixed)
  float pitch = 1;   // playback speed (its size; the sign is ignored); read over the whole play
  bool loop = false;
  bool playOnAwake = true;

  // Starts the clip from its beginning (again, when it was playing). Nothing plays without a clip.
  void Play();
  void Stop();
  bool IsPlaying() const;
  // Seconds into the clip (within the clip's length when looping).
  float Time() const;

  // The most recent plays started in the current world, oldest first (tests; at most the last 1024).
  static const std::deque<AudioPlayRecord>& Recording();
  static void ClearRecording();

 protected:
  void OnActivated() override;
  void OnDeactivated() override;

 private:
  friend class AudioMixer;
  double Progress() const;  // clip seconds since Play

  bool _playing = false;
  bool _mixing = false;  // in the mixer's list of sources to mix
  double _startAudioTime = 0;
};

}  // namespace engine
