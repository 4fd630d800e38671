#pragma once
// The user's sound and vibration switches as the SDK holds them. The default settings window
// (VexoDefaultUxSettings) restores them from the save file at start and writes them when the user
// flips them; the game reads them. The game's own flags (game::SoundManager::OnSounds/OnVibration)
// mirror these: either alias them (`static inline bool& OnSounds = vexo::VexoSoundSwitches::OnSounds;`)
// or subscribe to the two events.
//
// Both are true at start. Set them through SetOnSounds / SetOnVibration so that mirrors hear of it;
// each set raises its event, also when the value does not change. Main thread only.
#include "engine/core/event.hpp"
#include "engine/core/run_state.hpp"

namespace vexo {

class VexoSoundSwitches {
 public:
  static inline bool OnSounds = true;     // the user's sound switch
  static inline bool OnVibration = true;  // gates every haptic pattern of the game

  static inline engine::Event<bool> OnSoundsChanged;
  static inline engine::Event<bool> OnVibrationChanged;

  static void SetOnSounds(bool on) {
    OnSounds = on;
    OnSoundsChanged.Invoke(on);
  }
  static void SetOnVibration(bool on) {
    OnVibration = on;
    OnVibrationChanged.Invoke(on);
  }

  // Both switches and their listeners belong to one run: a new run starts with both on.
  static inline const bool kForgottenWithTheRun = engine::OnResetRunState([] {
    OnSounds = true;
    OnVibration = true;
    OnSoundsChanged.Clear();
    OnVibrationChanged.Clear();
  });
};

}  // namespace vexo
