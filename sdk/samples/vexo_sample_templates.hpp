#pragma once
// The sample features' asset types, icons and templates. Nothing of the game uses them; a build that
// wants to show the samples calls RegisterSampleContent once in the registration stage and puts one of
// the screen templates under a canvas (for example in a scene of its own).
namespace vexo {

inline constexpr const char* kSampleWeaponCellPrefabName = "[Vexo] SampleWeaponCell";
inline constexpr const char* kSampleToolsPanelPrefabName = "[Vexo] SampleToolsPanel";
inline constexpr const char* kSampleChestCellPrefabName = "[Vexo] SampleChestCell";
inline constexpr const char* kSampleInventoryPrefabName = "[Vexo] SampleInventory";  // the inventory screen
inline constexpr const char* kSampleChestsPrefabName = "[Vexo] SampleChests";        // the chests screen

// JSON types "VexoItem", "VexoItemWeapon" and "VexoChest"; the sprites the sample assets name
// ("Samples/Icons/..."); and the templates above. The screens load their test items and chests from
// assets/resources/Samples/Items and Samples/Chests when they are made.
void RegisterSampleContent();

}  // namespace vexo
