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
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/audio_clip.hpp"
#include "engine/core/component.hpp"

namespace engine {

// One call of Play that started a clip.
struct AudioPlayRecord {
  std::shared_ptr<const AudioClip> source;  // the clip played, kept while its record is
  std::string_view clip;                    // its name: a view of source->name
  bool loop = false;
  float volume = 1;
  float pitch = 1;
  double time = 0;  // scaled game time of the call
};

// The last `kCapacity` plays, oldest first: a ring whose room is taken once, when it is made, so that
// recording a play allocates nothing.
class AudioPlayRecords {
 public:
  static constexpr size_t kCapacity = 1024;

  AudioPlayRecords() { _slots.resize(kCapacity); }

  // Records a play, forgetting the oldest once the ring is full.
  void Add(const std::shared_ptr<AudioClip>& clip, bool loop, float volume, float pitch, double time);
  void clear() { _first = _count = 0; }

  size_t size() const { return _count; }
  bool empty() const { return _count == 0; }
  // The i-th oldest kept play (i < size()).
  const AudioPlayRecord& operator[](size_t i) const { return _slots[(_first + i) % kCapacity]; }
  const AudioPlayRecord& front() const { return (*this)[0]; }
  const AudioPlayRecord& back() const { return (*this)[_count - 1]; }

  class const_iterator {
   public:
    const_iterator(const AudioPlayRecords* records, size_t index) : _records(records), _index(index) {}
    const AudioPlayRecord& operator*() const { return (*_records)[_index]; }
    const AudioPlayRecord* operator->() const { return &(*_records)[_index]; }
    const_iterator& operator++() {
      ++_index;
      return *this;
    }
    bool operator==(const const_iterator& other) const { return _index == other._index; }

   private:
    const AudioPlayRecords* _records;
    size_t _index;
  };
  const_iterator begin() const { return {this, 0}; }
  const_iterator end() const { return {this, _count}; }

 private:
  std::vector<AudioPlayRecord> _slots;
  size_t _first = 0;  // slot of the oldest kept play
  size_t _count = 0;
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

  // The most recent plays started in the current world, oldest first (tests; at most the last
  // AudioPlayRecords::kCapacity).
  static const AudioPlayRecords& Recording();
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
