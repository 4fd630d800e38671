#include "sdk/ui/vexo_default_ux_settings.hpp"

#include <stdexcept>
#include <vector>

#include "engine/app/application.hpp"
#include "engine/audio/audio_listener.hpp"
#include "platform/savefile/save_file.hpp"
#include "sdk/ui/vexo_sound_switches.hpp"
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

}  // namespace

void EventOpenPrivacyPolicy::Read(const engine::JsonReader& r) {
  r.Field("privacyPolicyUrl", privacyPolicyUrl);
  handleClickOpenPrivacyPolice.Clear();
  if (!privacyPolicyUrl.empty())
    handleClickOpenPrivacyPolice.Subscribe([url = privacyPolicyUrl] { engine::Application::OpenURL(url); });
}

void VexoDefaultUxSettings::InitSystem(engine::Transform& parent) {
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
  engine::Transform& parent = *_currentParent;
  _currentWindowSettings = &CreateHidden(*prefabWindowSettings, parent, kWindowSettingsName);
  _currentWindowExitGame = &CreateHidden(*prefabWindowExitGame, parent, kWindowExitGameName);

  VexoSoundSwitches::SetOnSounds(platform::SaveFile::Load(kSavedSoundsKey, true));
  VexoSoundSwitches::SetOnVibration(platform::SaveFile::Load(kSavedVibrationKey, true));

  engine::Transform& settingsRoot = _currentWindowSettings->GetTransform();
  SetToggles(settingsRoot, kToggleSoundName, VexoSoundSwitches::OnSounds);
  SetToggles(settingsRoot, kToggleVibroName, VexoSoundSwitches::OnVibration);
}

void VexoDefaultUxSettings::OpenWindowExitGame() {
  eventOpenWindow.handleOpenWindowExit.Invoke();
  _currentWindowExitGame->SetActive(true);
}

void VexoDefaultUxSettings::CloseWindowExitGame() { _currentWindowExitGame->SetActive(false); }

void VexoDefaultUxSettings::OpenWindowSettings() {
  eventOpenWindow.handleOpenWindowSettings.Invoke();
  _currentWindowSettings->SetActive(true);
}

void VexoDefaultUxSettings::CloseWindowSettings() { _currentWindowSettings->SetActive(false); }

void VexoDefaultUxSettings::ExitGame() { engine::Application::Quit(); }

void VexoDefaultUxSettings::SetStateSoundGame(bool state) {
  VexoSoundSwitches::SetOnSounds(state);
  engine::AudioListener::SetPause(!state);
  if (state) eventSoundSettings.handleEnablingSound.Invoke();
  else eventSoundSettings.handleShutdownSound.Invoke();
  platform::SaveFile::Save(kSavedSoundsKey, VexoSoundSwitches::OnSounds);
}

void VexoDefaultUxSettings::SetStateVibrationGame(bool state) {
  VexoSoundSwitches::SetOnVibration(state);
  platform::SaveFile::Save(kSavedVibrationKey, VexoSoundSwitches::OnVibration);
}

void VexoDefaultUxSettings::ClickOpenPrivacyPolicy() { eventOpenPrivacyPolicy.handleClickOpenPrivacyPolice.Invoke(); }

void VexoDefaultUxSettings::Read(const engine::JsonReader& r) {
  r.Field("name", name);
  for (const char* key : {"prefabWindowSettings", "prefabWindowExitGame"}) {
    if (!r.Has(key)) r.Fail(std::string("missing field '") + key + "'");
    if (r.Member(key).Value().is_null()) r.Member(key).Fail("the window needs a template, got null");
  }
  r.Field("prefabWindowSettings", prefabWindowSettings);
  r.Field("prefabWindowExitGame", prefabWindowExitGame);
  r.Field("eventOpenPrivacyPolicy", eventOpenPrivacyPolicy);
}

}  // namespace vexo
