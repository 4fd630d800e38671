#pragma once
// The build's SDK settings asset, loaded from the resource store under "VexoGameSettings".
#include <string>

namespace vexo {

struct VexoGameSettingsSo {
  // The splash scene that the game core loads and the loader unloads.
  static constexpr const char* SplashScreenSceneName = "[Vexo]SplashScreen";
};

}  // namespace vexo
