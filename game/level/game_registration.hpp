#pragma once
// The game's registration-stage hook: names the game's layers and tells the SDK's interstitial pacer
// whether the player is steering (the shared player data's joystick is held), so that no interstitial
// starts while the joystick is held; writes each loaded scene to the events log (game / SceneLoaded).
namespace game {

void RegisterGame();
// The pacer's test: the level's joystick is touched; false before any level has set up the player data.
bool PlayerIsMoving();

}  // namespace game
