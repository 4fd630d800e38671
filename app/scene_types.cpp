/*
 * Gathers in one call the names that scene and template files rely on. Layers, player content,
 * sprites and audio file types are registered through their own functions, then the engine, game
 * and SDK modules each add their component types to one shared registry.
 */
#include "app/scene_types.hpp"

#include "engine/audio/audio_clip.hpp"
#include "engine/scene/engine_components.hpp"
#include "game/ads/ads_components.hpp"
#include "game/animals/animals_components.hpp"
#include "game/character/character_components.hpp"
#include "game/core/core_components.hpp"
#include "game/level/level_components.hpp"
#include "game/zones/zones_components.hpp"
#include "game/core/game_layers.hpp"
#include "game/factories/factories_components.hpp"
#include "game/feedback/feedback_components.hpp"
#include "game/paint/paint_components.hpp"
#include "game/painting/painting_components.hpp"
#include "game/player/player_components.hpp"
#include "game/player/player_data.hpp"
#include "game/production/production_components.hpp"
#include "sdk/boot/boot_components.hpp"
#include "sdk/engage/engage_components.hpp"
#include "sdk/samples/samples_components.hpp"
#include "sdk/ui/ui_components.hpp"

namespace app {

void RegisterSceneTypes() {
  game::GameLayers::Register();
  game::RegisterPlayerContent();      // the player data asset that level files name, with its icons
  game::RegisterLevelSprites();       // the sprites of the level files and the HUD
  engine::AudioClip::RegisterFileTypes();  // the sounds they name are .wav files
  // A reference to the process-wide registry, not a copy, so what each module adds below stays
  // there after this function returns.
  auto& registry = engine::ComponentRegistry::Global();
  // A new module with components that scene files name needs its own call in this list, as
  // including its header registers nothing by itself here.
  engine::RegisterEngineComponents(registry);
  game::RegisterCoreComponents(registry);
  game::RegisterPlayerComponents(registry);
  game::RegisterProductionComponents(registry);
  game::RegisterPaintComponents(registry);
  game::RegisterPaintingComponents(registry);
  game::RegisterFactoriesComponents(registry);
  game::RegisterAdsComponents(registry);
  game::RegisterAnimalsComponents(registry);
  game::RegisterFeedbackComponents(registry);
  game::RegisterCharacterComponents(registry);
  game::RegisterZonesComponents(registry);
  game::RegisterLevelComponents(registry);
  // The SDK's component modules follow the game's and go into the same registry, so one lookup
  // table serves both.
  vexo::RegisterBootComponents(registry);
  vexo::RegisterUiComponents(registry);
  vexo::RegisterEngageComponents(registry);
  vexo::RegisterSamplesComponents(registry);
}

}  // namespace app
