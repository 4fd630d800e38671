/*
 * Lends audio sources to callers and takes them back for reuse. GetSound moves a source from the
 * idle list to the current recycler, PlaySound sets it up and starts it, and PutPoolSound makes it
 * idle again. The static calls reach the shared list through Require, which turns a null instance
 * into an exception.
 */
#include "game/core/sound_manager.hpp"

#include "engine/core/game_object.hpp"

namespace game {

SoundManager& SoundManager::Require() {
  SoundManager* instance = Instance();
  if (instance == nullptr) throw engine::MissingReferenceError("SoundManager: no instance (the application is closing)");
  return *instance;
}

engine::AudioSource& SoundManager::PlaySound(const std::shared_ptr<engine::AudioClip>& clip, bool isLoop) {
  engine::AudioSource& source = Require().GetSound();
  // Clip and loop are both set on every call, since a reused source still carries those of its
  // last sound.
  source.clip = clip;
  source.loop = isLoop;
  source.Play();
  return source;
}

void SoundManager::PutPoolSound(engine::AudioSource& audioSource) {
  Require()._poolAudioSources.emplace_back(&audioSource);
  audioSource.Stop();
  audioSource.GetGameObject().SetActive(false);
}

void SoundManager::PlayHaptic(platform::HapticPattern pattern) {
  if (OnVibration) platform::Haptics::Play(pattern);
}

engine::AudioSource& SoundManager::GetSound() {
  // Checked before anything is made, so a failing call leaves no stray object behind.
  SoundManagerComponent* recycler = _component.TryGet();
  if (recycler == nullptr)
    throw engine::MissingReferenceError("SoundManager: no SoundManagerComponent for this level (Init has not run since the level loaded)");
  // Each entry is popped before its test, so dead references leave the list as they are met.
  while (!_poolAudioSources.empty()) {
    engine::AudioSource* pooled = _poolAudioSources.back().TryGet();
    _poolAudioSources.pop_back();
    if (pooled == nullptr) continue;  // destroyed while idle
    pooled->GetGameObject().SetActive(true);
    recycler->AddAudioSources(*pooled);
    return *pooled;
  }
  auto& go = engine::GameObject::Create("SoundObject");
  auto& source = go.AddComponent<engine::AudioSource>();
  source.playOnAwake = false;
  recycler->AddAudioSources(source);
  return source;
}

void SoundManager::Init() {
  // Comes first because it throws when there is no instance, before a recycler object is made.
  ClearPool();
  _poolAudioSources.reserve(kSoundsAtOnce);  // a level's sounds come and go without growing the lists
  auto& go = engine::GameObject::Create("SoundManager");
  _component = &go.AddComponent<SoundManagerComponent>();
  _component->Reserve(kSoundsAtOnce);
}

void SoundManager::ClearPool() { Require()._poolAudioSources.clear(); }

}  // namespace game
