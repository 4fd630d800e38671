#pragma once
// The default settings window's asset, loaded as "VexoDefaultUxSettings": the templates of the
// settings window and of the exit-confirmation window, the events the windows raise, and the
// operations that the windows' controls call. VexoDefaultUx creates both windows from it at start.
//
// JSON (assets/resources/VexoDefaultUxSettings.json):
//   {"prefabWindowSettings": "[Vexo] WindowSettings", "prefabWindowExitGame": "[Vexo] WindowExitGame",
//    "eventOpenPrivacyPolicy": {"privacyPolicyUrl": "https://..."}}
// Both templates are required. The privacy-policy link, when given, is what the asset wires to
// `handleClickOpenPrivacyPolice` (opened through engine::Application::OpenURL); the other events are
// wired in code. Each template must render on its own (a canvas at its root): the windows' parent is a
// plain scene object.
//
// Saved in the key/value save file: "OnSounds" and "OnVibration" (bool, true when absent); they mirror
// VexoSoundSwitches. Main thread only.
#include <memory>
#include <string>

#include "engine/assets/asset.hpp"
#include "engine/assets/json_reader.hpp"
#include "engine/assets/prefab_asset.hpp"
#include "engine/core/event.hpp"
#include "engine/core/world.hpp"

namespace vexo {

struct EventSoundSettings {
  engine::Event<> handleEnablingSound;  // raised when sound is switched on
  engine::Event<> handleShutdownSound;  // raised when sound is switched off
};

struct EventOpenWindow {
  engine::Event<> handleOpenWindowSettings;  // raised before the settings window is shown
  engine::Event<> handleOpenWindowExit;      // raised before the exit-confirmation window is shown
};

struct EventOpenPrivacyPolicy {
  engine::Event<> handleClickOpenPrivacyPolice;  // raised by the privacy-policy control
  std::string privacyPolicyUrl;                  // from JSON; when set, the event opens it

  void Read(const engine::JsonReader& r);
};

class VexoDefaultUxSettings : public engine::Asset {
 public:
  static constexpr const char* ResourceName = "VexoDefaultUxSettings";
  static constexpr const char* kSavedSoundsKey = "OnSounds";
  static constexpr const char* kSavedVibrationKey = "OnVibration";
  static constexpr const char* kWindowSettingsName = "WindowSettings";
  static constexpr const char* kWindowExitGameName = "WindowExitGame";
  static constexpr const char* kToggleSoundName = "ToggleSound";  // toggles of the settings window
  static constexpr const char* kToggleVibroName = "ToggleVibro";

  std::shared_ptr<engine::PrefabAsset> prefabWindowExitGame;
  std::shared_ptr<engine::PrefabAsset> prefabWindowSettings;
  EventSoundSettings eventSoundSettings;
  EventOpenPrivacyPolicy eventOpenPrivacyPolicy;
  EventOpenWindow eventOpenWindow;

  // Once per run (nothing when a parent is set already): remembers `parent`, keeps its object across
  // scene loads and runs InitWindow.
  void InitSystem(engine::Transform& parent);
  // Creates the settings window, then the exit window, under the parent (world placement of the
  // template kept), named "WindowSettings" and "WindowExitGame", both hidden; loads the saved switches
  // into VexoSoundSwitches; sets the settings window's "ToggleSound"/"ToggleVibro" toggles to them
  // (raising each toggle's event only when the value differs from the template's). Throws
  // std::invalid_argument, creating nothing, when a template is missing or no parent is set.
  void InitWindow();

  // For the windows' controls.
  void OpenWindowExitGame();   // raises handleOpenWindowExit, then shows the exit window
  void CloseWindowExitGame();  // hides it
  void OpenWindowSettings();   // raises handleOpenWindowSettings, then shows the settings window
  void CloseWindowSettings();  // hides it
  void ExitGame();             // asks the application to quit
  // On: the sound switch on, the global audio pause lifted, handleEnablingSound. Off: the switch off,
  // all audio paused, handleShutdownSound. Then "OnSounds" is saved. Every call does all of it.
  void SetStateSoundGame(bool state);
  // The vibration switch, then "OnVibration" saved.
  void SetStateVibrationGame(bool state);
  void ClickOpenPrivacyPolicy();  // raises handleClickOpenPrivacyPolice

  // Run-time state: the parent and the created windows (nullptr before InitSystem or once destroyed).
  engine::Transform* CurrentParent() const { return _currentParent.TryGet(); }
  engine::GameObject* CurrentWindowExitGame() const { return _currentWindowExitGame.TryGet(); }
  engine::GameObject* CurrentWindowSettings() const { return _currentWindowSettings.TryGet(); }

  void Read(const engine::JsonReader& r);

 private:
  engine::Ref<engine::Transform> _currentParent;
  engine::Ref<engine::GameObject> _currentWindowExitGame;
  engine::Ref<engine::GameObject> _currentWindowSettings;
};

}  // namespace vexo
