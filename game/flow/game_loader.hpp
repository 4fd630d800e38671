#pragma once
// The game's level flow: keeps the player's level number in the save file and loads level scenes
// through the between-levels scene. Its start-up hook makes the SDK loader hand over to the game.
//
// Load sequence (all scene operations through VexoSceneManager, additive, always loading):
//   1. load "TZGameLoaderScene" and make it the active scene;
//   2. unload the first open scene (in the engine's order) whose name is one of the settings asset's
//      gameScenes, and wait for that unload (no level scene open: go on at once);
//   3. clear the object pool and load the level's scene, entry (level - 1) modulo the gameScenes count;
//   4. make it the active scene and unload "TZGameLoaderScene";
//   5. call the callback, when one was given.
// One sequence runs at a time: a load asked for while one runs starts when it has finished, so two
// quick requests (a double tap on the level-complete button) never leave two level scenes open.
// A request that cannot be carried out (no settings asset, an empty gameScenes list, a scene that is
// not in the build) is refused before anything is unloaded: an error line under "TZGameLoader", the
// open scenes stay as they are and the callback is not called.
//
// Saved values: "CurrentUserGameLevel" (int, from 1; read at creation with default 1, a value of 0
// or less is replaced by 1 and saved) and "CurrentUserGameLevelAttempt" (int, written only; starts at
// 0 in memory each run). Main thread only.
#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "sdk/foundation/vexo_singleton.hpp"

namespace game {

// The level scene cannot be chosen or loaded (settings asset missing, gameScenes empty, scene not in
// the build). The text names the asset and field or the scene.
class LevelSceneError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class GameLoader : public vexo::VexoSingleton<GameLoader> {
 public:
  using Action = std::function<void()>;

  static constexpr const char* LoadingBetweenLevelsScene = "TZGameLoaderScene";
  static constexpr const char* CurrentUserGameLevelSaveKey = "CurrentUserGameLevel";
  static constexpr const char* CurrentUserGameLevelAttemptSaveKey = "CurrentUserGameLevelAttempt";
  static constexpr const char* LogTag = "TZGameLoader";

  // Registration stage: appends to the loader's first-priority list an action that creates the
  // GameLoader under the singleton root and sets VexoLoader::GameStartActionAfterLoadCores.
  static void SubsystemRegistration();
  // The SDK loader's game-start hook: Load(callback) on the instance. Throws std::logic_error when
  // there is no instance (the application is closing).
  static void GameStartActionAfterLoadCores(Action callback);

  // The level number, from 1; the setter also saves it.
  int CurrentUserGameLevel() const { return _currentUserGameLevel; }
  void SetCurrentUserGameLevel(int level);
  // Attempts at the current level in this run; the setter also saves it.
  int CurrentUserGameLevelAttempt() const { return _currentUserGameLevelAttempt; }
  void SetCurrentUserGameLevelAttempt(int attempt);

  // Loads the current level, then calls the callback (may be empty).
  void Load(Action callback);
  void LoadCurrentLevel(Action callback);
  // Attempt + 1 (saved), then loads the current level again.
  void RestartCurrentLevel();
  // Level + 1 (saved), attempt = 1 (saved), then loads that level. Both are saved before the load
  // starts, so quitting during the load resumes at the new level.
  void LoadNexLevel();
  // The load sequence for `level` (see the top of this file).
  void LoadingLevel(int currenUserGameLevel, Action callback);

  // The scene name of a level: gameScenes[(level - 1) mod N], taken as a non-negative remainder.
  // Throws LevelSceneError when the settings asset is not loaded or its gameScenes is empty.
  static std::string GetSceneForLevelId(int level);

  // A sequence is running (tests, diagnostics); requests waiting behind it.
  bool IsLoading() const { return _loading; }
  size_t QueuedLoadCount() const { return _queued.size(); }

 protected:
  void OnCreate() override;

 private:
  struct Request {
    int level;
    Action callback;
  };
  // One run of the load sequence, carried by its scene callbacks.
  struct Sequence {
    std::string levelScene;
    std::vector<std::string> gameScenes;  // the settings list when the sequence started
    Action callback;
    engine::Ref<GameLoader> owner;
  };
  using SequencePtr = std::shared_ptr<Sequence>;
  static void Start(const SequencePtr& s);
  static void UnloadOpenLevelScene(const SequencePtr& s);
  static void LoadLevelScene(const SequencePtr& s);
  static void Finish(const SequencePtr& s);

  void StartNext();
  void SequenceFinished();

  int _currentUserGameLevel = 1;
  int _currentUserGameLevelAttempt = 0;
  bool _loading = false;
  std::deque<Request> _queued;
};

}  // namespace game
