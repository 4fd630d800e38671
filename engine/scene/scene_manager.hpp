#pragma once
// Scene loading: the build list, asynchronous additive and single loads and unloads that complete in
// the frame's scene phase, the active scene, and the scene events.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/async_operation.hpp"
#include "engine/core/event.hpp"
#include "engine/core/scene.hpp"
#include "engine/core/world.hpp"

namespace engine {

enum class LoadSceneMode { Single, Additive };

// One scene of the build: its name, its asset path ("Assets/Scenes/Level01.scene") and the builder
// that creates its objects, or no builder and `fromFile`: the scene's file under the assets folder
// (scene_file.hpp), read and checked when the load runs. A file that does not fit is refused: the
// error (naming the file, the object and the field) goes to the log, nothing of the scene is made,
// no scene-loaded event is raised, and the load's operation stays pending, as for a refused name.
struct SceneEntry {
  std::string name;
  std::string path;
  std::function<void(Scene)> build;
  bool fromFile = false;

  static SceneEntry File(std::string name, std::string path) { return {std::move(name), std::move(path), nullptr, true}; }
};

class SceneManager final : public IWorldService {
 public:
  explicit SceneManager(World& world);
  ~SceneManager() override;

  // The scene manager of the current world.
  static SceneManager& Get();

  void SetBuildList(std::vector<SceneEntry> scenes);
  const std::vector<SceneEntry>& BuildList() const { return _build; }
  // Index in the build list of a scene name, an asset path without its extension, or that path
  // without the leading "Assets/" (an exact match first, then ignoring letter case); -1 when the
  // build has no such scene.
  int FindInBuild(std::string_view nameOrPath) const;

  // Queues a load that completes in a later frame's scene phase. A name that is not in the build
  // writes an error line and returns nullptr; no event is raised for it.
  std::shared_ptr<AsyncOperation> LoadSceneAsync(std::string_view nameOrPath, LoadSceneMode mode = LoadSceneMode::Single);
  // Queues an unload; nullptr (with an error line) when the scene is not loaded or is the last one.
  std::shared_ptr<AsyncOperation> UnloadSceneAsync(Scene scene);
  std::shared_ptr<AsyncOperation> UnloadSceneAsync(std::string_view name);
  // Loads build entry `index` at once in single mode (the first scene of a launch).
  Scene LoadSceneNow(int buildIndex, LoadSceneMode mode = LoadSceneMode::Single);

  Scene GetActiveScene() const;
  // False (nothing changes) when the scene is not loaded.
  bool SetActiveScene(Scene scene);
  // Loaded scenes in load order (not the persistent scene).
  int SceneCount() const;
  Scene GetSceneAt(int index) const;
  Scene GetSceneByName(std::string_view name) const;  // first loaded scene of that name, or invalid

  Event<Scene, LoadSceneMode> sceneLoaded;
  Event<Scene> sceneUnloaded;
  Event<Scene, Scene> activeSceneChanged;  // previous, new

 private:
  struct Operation {
    bool load = true;
    int buildIndex = -1;
    LoadSceneMode mode = LoadSceneMode::Single;
    int sceneHandle = 0;  // unload target, or the scene being loaded
    std::shared_ptr<AsyncOperation> op;
  };
  void RunOperations();
  void RunLoad(Operation& op);
  void RunUnload(int handle);
  void ChangeActive(int handle);
  std::vector<SceneData*> LoadedScenes() const;

  World& _world;
  std::vector<SceneEntry> _build;
  std::vector<Operation> _queue;
  World::HookId _hook;
};

}  // namespace engine
