/*
 * Builds the settings and exit-confirmation windows, hidden, under a parent that outlives scene
 * loads, and carries out what their controls ask for. Read fills in the templates and the privacy
 * link; InitSystem then stores the parent and calls InitWindow, which restores the saved switches,
 * makes the windows and brings the toggles in line. Opening and closing only show or hide those
 * windows, so InitWindow has to have built them first. A sound or vibration change goes to
 * VexoSoundSwitches first and to the save file last.
 */
#include "sdk/ui/vexo_default_ux_settings.hpp"

#include <exception>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/app/application.hpp"
#include "engine/audio/audio_listener.hpp"
#include "platform/events/event_log.hpp"
#include "platform/savefile/save_file.hpp"
#include "sdk/foundation/vexo_sound_switches.hpp"
#include "sdk/ui/vexo_ui_toggle.hpp"

namespace vexo {
namespace {

engine::GameObject& CreateHidden(const engine::PrefabAsset& prefab, engine::Transform& parent, const char* name) {
  engine::GameObject& window = engine::Instantiate(prefab.prefab);
  window.GetTransform().SetParent(&parent, true);  // the template's world placement stays
  window.SetName(name);
  window.SetActive(false);
  return window;
}

// Sets every toggle named `name` in the tree (inactive objects too) the way a value change does: only
// a different value is written, and the toggle then raises its event.
void SetToggles(engine::Transform& root, const char* name, bool value) {
  // An explicit stack walks the tree depth first. Children are pushed in reverse so that the first
  // is popped first: with children A and B, B then A go in, and A with its subtree is visited
  // before B.
  std::vector<engine::Transform*> open{&root};
  while (!open.empty()) {
    engine::Transform* t = open.back();
    open.pop_back();
    engine::GameObject& go = t->GetGameObject();
    if (go.Name() == name)
      if (auto* toggle = go.GetComponent<VexoUiToggle>(); toggle != nullptr && toggle->StateToggle() != value)
        toggle->SetStateToggle(value);
    for (auto it = t->Children().rbegin(); it != t->Children().rend(); ++it) open.push_back(*it);
  }
}

// Shows or hides a window; a change is written to the run's event log ("ui" WindowShown / WindowHidden).
void ShowWindow(engine::GameObject& window, bool show) {
  // Read before SetActive, after which the old state is gone; showing a window that is already
  // shown writes no log line.
  const bool changed = window.ActiveSelf() != show;
  window.SetActive(show);
  if (changed) platform::EventLog::Write("ui", show ? "WindowShown" : "WindowHidden", {{"window", window.Name()}});
}

}  // namespace

void EventOpenPrivacyPolicy::Read(const engine::JsonReader& r) {
  r.Field("privacyPolicyUrl", privacyPolicyUrl);
  // Clearing first makes a second Read replace the link's subscription instead of adding another;
  // listeners added in code are dropped too.
  handleClickOpenPrivacyPolice.Clear();
  if (!privacyPolicyUrl.empty())
    handleClickOpenPrivacyPolice.Subscribe([url = privacyPolicyUrl] { engine::Application::OpenURL(url); });
}

void VexoDefaultUxSettings::InitSystem(engine::Transform& parent) {
  // A living parent blocks later calls, even with a different parent; once it is destroyed, the
  // next call sets everything up again.
  if (_currentParent.IsAlive()) return;
  _currentParent = &parent;
  engine::DontDestroyOnLoad(parent.GetGameObject());
  InitWindow();
}

void VexoDefaultUxSettings::InitWindow() {
  if (!_currentParent.IsAlive())
    throw std::invalid_argument("VexoDefaultUxSettings '" + name + "': InitWindow needs a parent (InitSystem)");
  if (!prefabWindowSettings || !prefabWindowExitGame)
    throw std::invalid_argument("VexoDefaultUxSettings '" + name + "': " +
                                (prefabWindowSettings ? "prefabWindowExitGame" : "prefabWindowSettings") + " is not set");
  // The saved switches come first: a window template that fails must not lose them.
  VexoSoundSwitches::SetOnSounds(platform::SaveFile::Load(kSavedSoundsKey, true));
  VexoSoundSwitches::SetOnVibration(platform::SaveFile::Load(kSavedVibrationKey, true));

  // Each window is built on its own, so one failing template leaves the other working; the failures
  // are reported together once both were tried.
  engine::Transform& parent = *_currentParent;
  std::string failed;
  auto build = [&](const std::shared_ptr<engine::PrefabAsset>& prefab, const char* windowName,
                   engine::Ref<engine::GameObject>& into) {
    try {
      into = &CreateHidden(*prefab, parent, windowName);
    } catch (const std::exception& e) {
      // With both templates failing, the text holds the settings window's error, then "; ", then
      // the exit window's. The window reference keeps its earlier value, since it is assigned only
      // after CreateHidden returns.
      failed += std::string(failed.empty() ? "" : "; ") + windowName + " (template '" + prefab->name + "'): " + e.what();
    }
  };
  build(prefabWindowSettings, kWindowSettingsName, _currentWindowSettings);
  build(prefabWindowExitGame, kWindowExitGameName, _currentWindowExitGame);

  if (_currentWindowSettings.IsAlive()) {
    engine::Transform& settingsRoot = _currentWindowSettings->GetTransform();
    // With sound saved off and a template toggle that starts on, this writes false and the
    // toggle's event runs, so a toggle wired to SetStateSoundGame also pauses the audio here. With
    // sound saved on, a toggle that is already on raises nothing.
    SetToggles(settingsRoot, kToggleSoundName, VexoSoundSwitches::OnSounds);
    SetToggles(settingsRoot, kToggleVibroName, VexoSoundSwitches::OnVibration);
  }
  // Thrown last, so a settings window that was built already has its toggles set.
  if (!failed.empty()) throw std::runtime_error("VexoDefaultUxSettings '" + name + "': could not build " + failed);
}

void VexoDefaultUxSettings::OpenWindowExitGame() {
  eventOpenWindow.handleOpenWindowExit.Invoke();
  ShowWindow(*_currentWindowExitGame, true);
}

void VexoDefaultUxSettings::CloseWindowExitGame() { ShowWindow(*_currentWindowExitGame, false); }

void VexoDefaultUxSettings::OpenWindowSettings() {
  eventOpenWindow.handleOpenWindowSettings.Invoke();
  ShowWindow(*_currentWindowSettings, true);
}

void VexoDefaultUxSettings::CloseWindowSettings() { ShowWindow(*_currentWindowSettings, false); }

void VexoDefaultUxSettings::ExitGame() { engine::Application::Quit(); }

void VexoDefaultUxSettings::SetStateSoundGame(bool state) {
  VexoSoundSwitches::SetOnSounds(state);
  engine::AudioListener::SetPause(!state);
  if (state) eventSoundSettings.handleEnablingSound.Invoke();
  else eventSoundSettings.handleShutdownSound.Invoke();
  // Saves the switch as it stands after the listeners ran, not the argument; a listener that reads
  // the save file still finds the earlier value.
  platform::SaveFile::Save(kSavedSoundsKey, VexoSoundSwitches::OnSounds);
}

void VexoDefaultUxSettings::SetStateVibrationGame(bool state) {
  VexoSoundSwitches::SetOnVibration(state);
  platform::SaveFile::Save(kSavedVibrationKey, VexoSoundSwitches::OnVibration);
}

// Without a link Read subscribes nothing, so a click then reaches only listeners added in code.
void VexoDefaultUxSettings::ClickOpenPrivacyPolicy() { eventOpenPrivacyPolicy.handleClickOpenPrivacyPolice.Invoke(); }

void VexoDefaultUxSettings::Read(const engine::JsonReader& r) {
  r.Field("name", name);
  // Absent and null templates are told apart here, before either field is read into its member.
  for (const char* key : {"prefabWindowSettings", "prefabWindowExitGame"}) {
    if (!r.Has(key)) r.Fail(std::string("missing field '") + key + "'");
    if (r.Member(key).Value().is_null()) r.Member(key).Fail("the window needs a template, got null");
  }
  r.Field("prefabWindowSettings", prefabWindowSettings);
  r.Field("prefabWindowExitGame", prefabWindowExitGame);
  r.Field("eventOpenPrivacyPolicy", eventOpenPrivacyPolicy);
}

}  // namespace vexo
