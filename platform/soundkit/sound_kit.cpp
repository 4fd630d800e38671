/*
 * Keeps the music and sound settings in step with the preference store and records what would
 * play. Load belongs before the setters, because each of them saves all four settings and would
 * overwrite stored ones not yet read.
 */
#include "platform/soundkit/sound_kit.hpp"

#include <algorithm>

#include "engine/assets/player_prefs.hpp"

namespace platform {

void SoundKit::Load() {
  _musicOn = engine::PlayerPrefs::GetInt(kMusicOnKey, 1) != 0;
  _soundOn = engine::PlayerPrefs::GetInt(kSoundOnKey, 1) != 0;
  _musicVolume = std::clamp(engine::PlayerPrefs::GetFloat(kMusicVolumeKey, 1), 0.0f, 1.0f);
  _soundVolume = std::clamp(engine::PlayerPrefs::GetFloat(kSoundVolumeKey, 1), 0.0f, 1.0f);
}

void SoundKit::Save() const {
  engine::PlayerPrefs::SetInt(kMusicOnKey, _musicOn ? 1 : 0);
  engine::PlayerPrefs::SetInt(kSoundOnKey, _soundOn ? 1 : 0);
  engine::PlayerPrefs::SetFloat(kMusicVolumeKey, _musicVolume);
  engine::PlayerPrefs::SetFloat(kSoundVolumeKey, _soundVolume);
}

void SoundKit::PlayMusic(const std::string& clip) {
  // With music off the request is dropped, not remembered: switching music on later starts
  // nothing.
  if (_musicOn) _music = clip;
}

void SoundKit::PlaySound(const std::string& clip) {
  if (_soundOn && _soundVolume > 0) {
    _played.push_back(clip);
    // Drops the oldest entry, so the 101st sound pushes out the first.
    if (_played.size() > kKeptSounds) _played.pop_front();
  }
}

void SoundKit::SetMusicOn(bool on) {
  _musicOn = on;
  if (!on) _music.clear();
  Save();
}
void SoundKit::SetSoundOn(bool on) {
  _soundOn = on;
  Save();
}
void SoundKit::SetMusicVolume(float v) {
  _musicVolume = std::clamp(v, 0.0f, 1.0f);
  Save();
}
void SoundKit::SetSoundVolume(float v) {
  _soundVolume = std::clamp(v, 0.0f, 1.0f);
  Save();
}

}  // namespace platform
