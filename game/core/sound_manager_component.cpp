#include "game/core/sound_manager_component.hpp"

#include "engine/core/transform.hpp"
#include "game/core/sound_manager.hpp"

namespace game {

void SoundManagerComponent::AddAudioSources(engine::AudioSource& audioSource) {
  _activeAudioSources.emplace_back(&audioSource);
  audioSource.GetTransform().SetParent(&GetTransform());
}

void SoundManagerComponent::UpdateList() {
  for (size_t i = 0; i < _activeAudioSources.size();) {
    engine::AudioSource* source = _activeAudioSources[i].TryGet();
    if (source != nullptr && source->IsPlaying()) {
      ++i;
      continue;
    }
    // Out of the list first, so a failing return cannot leave it there to fail again every frame.
    _activeAudioSources.erase(_activeAudioSources.begin() + static_cast<std::ptrdiff_t>(i));
    if (source != nullptr) SoundManager::PutPoolSound(*source);
  }
}

}  // namespace game
