/*
 * Ties the game to engine and SDK through free functions, so no object has to outlive the
 * registration stage.
 */
#include "game/level/game_registration.hpp"

#include "engine/assets/resources.hpp"
#include "engine/scene/scene_manager.hpp"
#include "game/core/game_events.hpp"
#include "game/core/game_layers.hpp"
#include "game/player/joystick_virtual.hpp"
#include "game/player/player_data.hpp"
#include "sdk/ads/vexo_ads_iron_source.hpp"

namespace game {

bool PlayerIsMoving() {
  auto data = engine::Resources::Load<PlayerData>(PlayerData::kResourceName);
  // The joystick is tested before IsMove, so player data that no level has set up yet answers
  // false.
  return data != nullptr && data->Joystick() && data->IsMove();
}

void RegisterGame() {
  GameLayers::Register();
  vexo::VexoAdsIronSource::PlayerIsMoving = &PlayerIsMoving;
  engine::World::Current().GetService<engine::SceneManager>().sceneLoaded.Subscribe(
      [](engine::Scene scene, engine::LoadSceneMode) { GameEvents::WritePlain("SceneLoaded", {{"scene", scene.Name()}}); });
}

}  // namespace game
