#pragma once
// Plays one clip at a time. Headless: `Play` records the play and the source reports that it is
// playing until the clip's length has passed on the audio clock (scaled game time less audio pauses,
// see audio_listener.hpp), divided by |pitch|; a looping source plays until `Stop`.
//
// A source that is not active and enabled does not play ("Can not play a disabled audio source" on the
// warning channel); deactivating its object stops it; with `playOnAwake` it starts its clip on each
// activation. Main thread only.
#include <memory>
#include <string>
#include <vector>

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
  float volume = 1;  // 0..1, recorded only
  float pitch = 1;   // playback speed; read over the whole play
  bool loop = false;
  bool playOnAwake = true;

  // Starts the clip from its beginning (again, when it was playing). Nothing plays without a clip.
  void Play();
  void Stop();
  bool IsPlaying() const;
  // Seconds into the clip (within the clip's length when looping).
  float Time() const;

  // Every play started in this process, in order (tests, the event log).
  static const std::vector<AudioPlayRecord>& Recording();
  static void ClearRecording();

 protected:
  void OnActivated() override;
  void OnDeactivated() override;

 private:
  double Progress() const;  // clip seconds since Play

  bool _playing = false;
  double _startAudioTime = 0;
};

}  // namespace engine
