#pragma once
// The stock windows of the default settings window, named by assets/resources/VexoDefaultUxSettings.json.
// A build calls RegisterDefaultUxTemplates once, before the stage in which VexoDefaultUx starts (the
// settings file refers to the templates by name). A game registers its own templates under these
// names to replace them.
//
// Both stock windows are full-screen canvases (they render on their own) whose controls call the
// operations of the resource "VexoDefaultUxSettings", found when a window is made:
//   "[Vexo] WindowSettings": toggles "ToggleSound" (SetStateSoundGame) and "ToggleVibro"
//     (SetStateVibrationGame), buttons "ButtonPrivacyPolicy" (ClickOpenPrivacyPolicy) and
//     "ButtonClose" (CloseWindowSettings);
//   "[Vexo] WindowExitGame": buttons "ButtonExit" (ExitGame) and "ButtonClose" (CloseWindowExitGame).
// The toggles start on, the switches' value when nothing is saved.
namespace vexo {

inline constexpr const char* kWindowSettingsPrefabName = "[Vexo] WindowSettings";
inline constexpr const char* kWindowExitGamePrefabName = "[Vexo] WindowExitGame";
// A toggle's on and off sprites (assets/sprites/ToggleOn.png, ToggleOff.png), also for other screens.
inline constexpr const char* kToggleOnSpriteName = "ToggleOn";
inline constexpr const char* kToggleOffSpriteName = "ToggleOff";

// The JSON type "VexoDefaultUxSettings", the toggle sprites and the two stock templates.
void RegisterDefaultUxTemplates();

}  // namespace vexo
