#pragma once
// The published game template's sound player: background music and sound effects, with its own
// on/off switches and volumes kept in the preference store. Headless it records what it would play.
#include <cstddef>
#include <deque>
#include <string>
#include <vector>

namespace platform {

class SoundKit {
 public:
  // Reads the saved switches and volumes (music and sound on, volume 1 when nothing is saved).
  void Load();
  void Save() const;

  void PlayMusic(const std::string& clip);
  void StopMusic() { _music.clear(); }
  void PlaySound(const std::string& clip);

  bool MusicOn() const { return _musicOn; }
  bool SoundOn() const { return _soundOn; }
  float MusicVolume() const { return _musicVolume; }
  float SoundVolume() const { return _soundVolume; }
  void SetMusicOn(bool on);
  void SetSoundOn(bool on);
  void SetMusicVolume(float v);
  void SetSoundVolume(float v);

  const std::string& CurrentMusic() const { return _music; }
  static constexpr size_t kKeptSounds = 100;   // as many as the recorders keep: a long run keeps memory flat
  const std::deque<std::string>& PlayedSounds() const { return _played; }  // the latest kKeptSounds

  static constexpr const char* kMusicOnKey = "soundkit.music_on";
  static constexpr const char* kSoundOnKey = "soundkit.sound_on";
  static constexpr const char* kMusicVolumeKey = "soundkit.music_volume";
  static constexpr const char* kSoundVolumeKey = "soundkit.sound_volume";

 private:
  bool _musicOn = true;
  bool _soundOn = true;
  float _musicVolume = 1;
  float _soundVolume = 1;
  std::string _music;
  std::deque<std::string> _played;
};

}  // namespace platform
