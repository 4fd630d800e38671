#pragma once
// Helpers shared by the analytics providers; not part of their public face.
#include <memory>
#include <stdexcept>
#include <string>

#include "sdk/boot/vexo_game_settings.hpp"
#include "sdk/boot/vexo_game_settings_so.hpp"

namespace vexo::providers_internal {

// The build's settings asset, as the settings singleton loaded it. Throws std::runtime_error (naming
// the provider) when the singleton or its asset is not there.
inline std::shared_ptr<VexoGameSettingsSo> LoadedGameSettings(const std::string& tag) {
  VexoGameSettings* singleton = VexoGameSettings::Instance();
  std::shared_ptr<VexoGameSettingsSo> settings = singleton != nullptr ? singleton->vexoGameSettingsSo : nullptr;
  if (!settings)
    throw std::runtime_error(tag + ": the settings asset \"" + VexoGameSettingsSo::ResourceName +
                             "\" is not loaded, so the service stays off");
  return settings;
}

}  // namespace vexo::providers_internal
