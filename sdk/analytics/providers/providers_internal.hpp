#pragma once
// Helpers shared by the analytics providers; not part of their public face.
#include <algorithm>
#include <cstddef>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>

#include "platform/gameanalytics/game_analytics.hpp"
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

// Custom fields written again and again into one list (an ad event's): `fields` is made to hold `n`
// entries; those it drops wait in `spare` with their room, those it adds come from there or are made
// with room for a typical key and text, so the list allocates nothing once it has held its most.
inline void ResizeKeepingRoom(platform::GAFields& fields, platform::GAFields& spare, size_t n) {
  constexpr size_t kTextRoom = 32;  // a timestamp, an identifier, a placement name
  if (fields.capacity() < n) fields.reserve(std::max<size_t>(n, 8));
  if (spare.capacity() < fields.capacity()) spare.reserve(fields.capacity());  // room for all it may set aside
  while (fields.size() > n) {
    spare.push_back(std::move(fields.back()));
    fields.pop_back();
  }
  while (fields.size() < n) {
    if (spare.empty()) {
      fields.emplace_back().first.reserve(kTextRoom);
      fields.back().second.reserve(kTextRoom);
    } else {
      fields.push_back(std::move(spare.back()));
      spare.pop_back();
    }
  }
}

}  // namespace vexo::providers_internal
