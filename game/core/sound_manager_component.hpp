#pragma once
// The current level's recycler of audio sources: the parent of every source the sound player hands out
// during the level. Each frame it returns the sources that have stopped playing to the sound pool.
#include <cstddef>
#include <vector>

#include "engine/audio/audio_source.hpp"
#include "engine/core/component.hpp"

namespace game {

class SoundManagerComponent : public engine::Component {
 public:
  // Appends the source to the handed-out list and parents its object to this object.
  void AddAudioSources(engine::AudioSource& audioSource);
  // Returns every handed-out source that is no longer playing to the pool (a looping one never stops
  // by itself); a source destroyed meanwhile is dropped.
  void UpdateList();

  size_t ActiveCount() const { return _activeAudioSources.size(); }
  // Room for this many sounds playing at once.
  void Reserve(size_t sounds) { _activeAudioSources.reserve(sounds); }

 protected:
  void OnFrameUpdate() override { UpdateList(); }

 private:
  std::vector<engine::Ref<engine::AudioSource>> _activeAudioSources;  // in hand-out order
};

}  // namespace game
