#pragma once
// The signal values the game sends through SignalManager.
namespace game {

// A zone has been bought: lift the camera for `Timer` seconds.
struct CamLiftUp {
  explicit CamLiftUp(float timer) : Timer(timer) {}
  float Timer;  // seconds the lifted view lasts
};

// The level's rescue object has been painted and the player carried away.
struct LevelCompleted {};

}  // namespace game
