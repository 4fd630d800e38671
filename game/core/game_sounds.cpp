/*
 * Picks ambient loops by level and loads clips by resource name.
 */
#include "game/core/game_sounds.hpp"

#include "engine/assets/resources.hpp"

namespace game::GameSounds {

std::string_view Ambient(int level) {
  static constexpr std::string_view kAmbients[] = {"Sounds/Ambient01", "Sounds/Ambient02", "Sounds/Ambient03"};
  const int n = static_cast<int>(std::size(kAmbients));
  // Adding n keeps the index non-negative: level 4 gives 0 (Ambient01), level 0 gives 2
  // (Ambient03).
  return kAmbients[((level - 1) % n + n) % n];
}

std::shared_ptr<engine::AudioClip> Load(std::string_view name) {
  // An empty name means no sound, so the store is not asked.
  if (name.empty()) return nullptr;
  return engine::Resources::Load<engine::AudioClip>(name);
}

}  // namespace game::GameSounds
