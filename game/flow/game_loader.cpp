/*
 * Runs level changes one at a time. Requests enter a queue, StartNext validates the front one and
 * starts a chain of scene callbacks: open the between-levels scene, unload the old level, load the
 * new one, close the between-levels scene. Finish then runs the request's callback and lets the
 * owner start the next request. The level and attempt numbers are written to the save file
 * whenever they are set.
 */
#include "game/flow/game_loader.hpp"

#include <cstdint>
#include <limits>
#include <memory>
#include <stdexcept>
#include <utility>

#include "engine/core/guard.hpp"
#include "engine/scene/scene_manager.hpp"
#include "game/core/pool_manager.hpp"
#include "platform/savefile/save_file.hpp"
#include "sdk/boot/vexo_game_settings.hpp"
#include "sdk/boot/vexo_loader.hpp"
#include "sdk/boot/vexo_scene_manager.hpp"
#include "sdk/foundation/vexo_log.hpp"

namespace game {
namespace {

// Counters never wrap past the largest int; they stay there.
int Incremented(int value) { return value == std::numeric_limits<int>::max() ? value : value + 1; }

const vexo::VexoGameSettingsSo& Settings() {
  vexo::VexoGameSettings* settings = vexo::VexoGameSettings::Instance();
  if (settings == nullptr || !settings->vexoGameSettingsSo)
    throw LevelSceneError(std::string("settings asset \"") + vexo::VexoGameSettingsSo::ResourceName +
                          "\" is not loaded; there is no level scene to load");
  return *settings->vexoGameSettingsSo;
}

void RequireInBuild(const std::string& scene) {
  if (engine::SceneManager::Get().FindInBuild(scene) < 0)
    throw LevelSceneError("scene \"" + scene + "\" is not in the build's scene list");
}

bool IsLevelScene(const std::string& name, const std::vector<std::string>& gameScenes) {
  for (const std::string& level : gameScenes)
    if (level == name) return true;
  return false;
}

}  // namespace

// [SECTION] load sequence

void GameLoader::Finish(const SequencePtr& s) {
  // `_loading` is still true while the callback runs, so a level it requests is only queued, and
  // starts from SequenceFinished.
  if (s->callback) engine::Guarded(s->callback);
  if (GameLoader* owner = s->owner.TryGet()) owner->SequenceFinished();
}

// Steps 3 to 5: clear the pool, load the level, make it active, unload the between-levels scene.
void GameLoader::LoadLevelScene(const SequencePtr& s) {
  // Cleared after the old level is gone and before the new one loads, so the new level starts with
  // an empty pool and loses nothing it puts there.
  PoolManager::ClearPool();
  vexo::VexoSceneManager::LoadAdditively(
      s->levelScene,
      [s](engine::Scene scene) {
        // The new level becomes active before the between-levels scene, active until now, is
        // unloaded.
        engine::SceneManager::Get().SetActiveScene(scene);
        vexo::VexoSceneManager::Unload(GameLoader::LoadingBetweenLevelsScene, [s] { Finish(s); });
      },
      false);
}

// Step 2: unload the first open level scene, then go on; none open: go on at once.
void GameLoader::UnloadOpenLevelScene(const SequencePtr& s) {
  auto& scenes = engine::SceneManager::Get();
  for (int i = 0; i < scenes.SceneCount(); ++i) {
    engine::Scene open = scenes.GetSceneAt(i);
    if (IsLevelScene(open.Name(), s->gameScenes)) {
      vexo::VexoSceneManager::Unload(open, [s] { LoadLevelScene(s); });
      // The unload callback carries the sequence on; without this return LoadLevelScene would run
      // a second time.
      return;
    }
  }
  LoadLevelScene(s);
}

// Step 1: the between-levels scene, made active.
void GameLoader::Start(const SequencePtr& s) {
  vexo::VexoSceneManager::LoadAdditively(
      GameLoader::LoadingBetweenLevelsScene,
      [s](engine::Scene scene) {
        engine::SceneManager::Get().SetActiveScene(scene);
        UnloadOpenLevelScene(s);
      },
      false);
}

// [SECTION] start-up, level number, requests

void GameLoader::SubsystemRegistration() {
  vexo::VexoLoader::Append<vexo::VexoLoader::Action>(vexo::VexoLoader::SystemsInitializeFuncListFirstPriority, [] {
    vexo::VexoSingleton<GameLoader>::InstantiateSingleton(true);
    vexo::VexoLoader::GameStartActionAfterLoadCores = &GameLoader::GameStartActionAfterLoadCores;
    vexo::VexoLog::Log(LogTag, "Init");
  });
}

void GameLoader::GameStartActionAfterLoadCores(Action callback) {
  GameLoader* loader = Instance();
  if (loader == nullptr) throw std::logic_error("GameLoader: no instance to load the level (the application is closing)");
  loader->Load(std::move(callback));
}

void GameLoader::OnCreate() {
  VexoSingleton::OnCreate();
  _currentUserGameLevel = platform::SaveFile::Load(CurrentUserGameLevelSaveKey, 1);
  // A stored level of 0 or below is replaced by 1 and saved again, so later loads start from a
  // valid number.
  if (_currentUserGameLevel <= 0) SetCurrentUserGameLevel(1);
}

void GameLoader::SetCurrentUserGameLevel(int level) {
  _currentUserGameLevel = level;
  platform::SaveFile::Save(CurrentUserGameLevelSaveKey, level);
}

void GameLoader::SetCurrentUserGameLevelAttempt(int attempt) {
  _currentUserGameLevelAttempt = attempt;
  platform::SaveFile::Save(CurrentUserGameLevelAttemptSaveKey, attempt);
}

void GameLoader::Load(Action callback) { LoadingLevel(CurrentUserGameLevel(), std::move(callback)); }

void GameLoader::LoadCurrentLevel(Action callback) { LoadingLevel(CurrentUserGameLevel(), std::move(callback)); }

void GameLoader::RestartCurrentLevel() {
  SetCurrentUserGameLevelAttempt(Incremented(CurrentUserGameLevelAttempt()));
  LoadingLevel(CurrentUserGameLevel(), nullptr);
}

void GameLoader::LoadNexLevel() {
  // The new level is saved before loading begins, so quitting during the load resumes at that
  // level; its attempts start again at 1.
  SetCurrentUserGameLevel(Incremented(CurrentUserGameLevel()));
  SetCurrentUserGameLevelAttempt(1);
  LoadingLevel(CurrentUserGameLevel(), nullptr);
}

void GameLoader::LoadingLevel(int currenUserGameLevel, Action callback) {
  _queued.push_back({currenUserGameLevel, std::move(callback)});
  StartNext();
}

std::string GameLoader::GetSceneForLevelId(int level) {
  const auto& gameScenes = Settings().gameScenes;
  if (gameScenes.empty())
    throw LevelSceneError(std::string("settings asset \"") + vexo::VexoGameSettingsSo::ResourceName +
                          "\": field \"gameScenes\" is empty; there is no level scene to load");
  const auto count = static_cast<int64_t>(gameScenes.size());
  // Levels count from 1 and wrap around the list: with 5 scenes, level 5 gives index 4 and level 6
  // gives index 0. The 64-bit type keeps the subtraction from overflowing at the smallest int.
  int64_t index = (static_cast<int64_t>(level) - 1) % count;
  // The remainder of a negative number is negative in C++: level 0 with 5 scenes gives -1, which
  // becomes 4.
  if (index < 0) index += count;
  return gameScenes[static_cast<size_t>(index)];
}

void GameLoader::StartNext() {
  // A loop, because a request that fails validation is logged and dropped, callback included, and
  // the next one must get its turn. While a sequence runs nothing is started, so scene operations
  // of two requests cannot interleave.
  while (!_loading && !_queued.empty()) {
    Request request = std::move(_queued.front());
    _queued.pop_front();
    // Shared because the scene callbacks hold on to it after this iteration has ended.
    auto sequence = std::make_shared<Sequence>();
    try {
      sequence->levelScene = GetSceneForLevelId(request.level);
      sequence->gameScenes = Settings().gameScenes;
      // Both scenes are checked before anything is loaded, so a bad request leaves the open level
      // untouched.
      RequireInBuild(LoadingBetweenLevelsScene);
      RequireInBuild(sequence->levelScene);
    } catch (const LevelSceneError& e) {
      vexo::VexoLog::LogError(LogTag, "level " + std::to_string(request.level) + " not loaded: " + e.what());
      continue;
    }
    sequence->callback = std::move(request.callback);
    sequence->owner = this;
    // Set before Start: if the whole chain completed inside that call, setting it afterwards would
    // leave the loader marked busy for good.
    _loading = true;
    Start(sequence);
  }
}

void GameLoader::SequenceFinished() {
  _loading = false;
  StartNext();
}

}  // namespace game
