#pragma once
// The UI framework's asset types and the stock templates that assets/resources/VexoUiManagerSettings.json
// names. A build calls RegisterDefaultUiTemplates once, before the UI manager loads its settings (the
// settings file refers to the templates by name, so they must be in the resource store first).
namespace vexo {

inline constexpr const char* kUiMainCanvasPrefabName = "[Vexo] UiMainCanvas";
inline constexpr const char* kWindowReviewPrefabName = "[Vexo] WindowReview";
// The review window's lit and unlit star sprites (assets/sprites/StarEnabled.png, StarDisable.png).
inline constexpr const char* kStarEnabledSpriteName = "StarEnabled";
inline constexpr const char* kStarDisableSpriteName = "StarDisable";

// JSON types "VexoUiManagerSettings", "VexoUiWindowGroup", "VexoUiWindow" and "Font", the two star
// sprites, and the stock
// templates: the main canvas (a root Canvas over the screen, laid out for 1080 x 1920 and scaled by
// width) and the review window (five star buttons and a close control that closes its group). A game registers its own templates under
// these names to replace them.
void RegisterDefaultUiTemplates();

}  // namespace vexo
