/*
 * Queues scene loads and unloads as operations and carries them out later in the world's
 * SceneOperations phase, through a hook held for the manager's lifetime. The world owns the scene
 * data; this code keeps the build list and the queue, and refers to scenes by handle. Requests are
 * validated when made, then RunOperations drains the queue in request order through RunLoad and
 * RunUnload, and both switch the active scene through ChangeActive. LoadSceneNow skips the queue
 * and runs the same load path at once.
 */
#include "engine/scene/scene_manager.hpp"

#include <algorithm>
#include <cctype>
#include <optional>

#include "engine/log/log.hpp"
#include "engine/scene/scene_file.hpp"

namespace engine {
namespace {
// The slash test keeps a dot in a folder name from counting as an extension: "a.b/c" comes back
// whole, while "Scenes/Level01.scene" becomes "Scenes/Level01".
std::string WithoutExtension(const std::string& path) {
  size_t slash = path.find_last_of('/');
  size_t dot = path.find_last_of('.');
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return path;
  return path.substr(0, dot);
}
std::string Lower(std::string_view s) {
  std::string out(s);
  // std::tolower is undefined for negative values, which a plain char may hold, hence the cast to
  // unsigned char.
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}
}  // namespace

SceneManager::SceneManager(World& world) : _world(world) {
  // The hook captures this, so the destructor has to remove it before the manager is gone.
  _hook = _world.AddPhaseHook(FramePhase::SceneOperations, [this] { RunOperations(); });
}

SceneManager::~SceneManager() { _world.RemovePhaseHook(_hook); }

SceneManager& SceneManager::Get() { return World::Current().GetService<SceneManager>(); }

// Queued loads hold an index into this list, not a copy of the entry.
void SceneManager::SetBuildList(std::vector<SceneEntry> scenes) { _build = std::move(scenes); }

int SceneManager::FindInBuild(std::string_view key) const {
  if (key.empty()) return -1;
  // An exact match first; then the same forms ignoring letter case, as asset paths are.
  for (bool ignoreCase : {false, true}) {
    std::string k = ignoreCase ? Lower(key) : std::string(key);
    for (size_t i = 0; i < _build.size(); ++i) {
      const auto& e = _build[i];
      std::string name = ignoreCase ? Lower(e.name) : e.name;
      std::string bare = WithoutExtension(ignoreCase ? Lower(e.path) : e.path);
      std::string prefix = ignoreCase ? "assets/" : "Assets/";
      // For "Assets/Scenes/Level01.scene", the key "Scenes/Level01" matches after the 7 characters
      // of "Assets/" are cut, and "scenes/level01" matches in the second pass. Within a pass the
      // earliest entry wins.
      if (name == k || bare == k || (bare.starts_with(prefix) && bare.substr(7) == k)) return static_cast<int>(i);
    }
  }
  return -1;
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(std::string_view nameOrPath, LoadSceneMode mode) {
  int index = FindInBuild(nameOrPath);
  if (index < 0) {
    Log::Error("Scene '" + std::string(nameOrPath) +
               "' couldn't be loaded because it has not been added to the build list.");
    return nullptr;
  }
  Operation op{.load = true, .buildIndex = index, .mode = mode, .op = std::make_shared<AsyncOperation>()};
  _queue.push_back(op);
  return op.op;
}

std::shared_ptr<AsyncOperation> SceneManager::UnloadSceneAsync(Scene scene) {
  SceneData* s = _world.FindScene(scene.Handle());
  if (s == nullptr || s->persistent || !s->loaded) {
    Log::Error("Scene to unload is invalid or not loaded: '" + scene.Name() + "'");
    return nullptr;
  }
  if (LoadedScenes().size() <= 1) {
    Log::Error("Unloading the last loaded scene '" + s->name + "' is not supported.");
    return nullptr;
  }
  // A repeated request for a scene already queued to unload shares the first request's operation.
  for (auto& queued : _queue)
    if (!queued.load && queued.sceneHandle == s->handle) return queued.op;
  Operation op{.load = false, .sceneHandle = s->handle, .op = std::make_shared<AsyncOperation>()};
  _queue.push_back(op);
  return op.op;
}

std::shared_ptr<AsyncOperation> SceneManager::UnloadSceneAsync(std::string_view name) {
  Scene s = GetSceneByName(name);
  if (!s.IsValid()) {
    Log::Error("Scene to unload is not loaded: '" + std::string(name) + "'");
    return nullptr;
  }
  return UnloadSceneAsync(s);
}

Scene SceneManager::LoadSceneNow(int buildIndex, LoadSceneMode mode) {
  if (buildIndex < 0 || static_cast<size_t>(buildIndex) >= _build.size()) {
    Log::Error("Scene build index " + std::to_string(buildIndex) + " is out of range.");
    return Scene();
  }
  Operation op{.load = true, .buildIndex = buildIndex, .mode = mode, .op = std::make_shared<AsyncOperation>()};
  // RunLoad writes the new scene's handle into op, which is how it gets back here.
  RunLoad(op);
  return Scene(op.sceneHandle);
}

void SceneManager::RunOperations() {
  if (_queue.empty()) return;
  auto batch = std::move(_queue);  // requests made now complete next frame
  // A moved-from vector has an unspecified state, so it is cleared before new requests go in.
  _queue.clear();
  for (auto& op : batch) {
    if (op.load) {
      RunLoad(op);
    } else {
      // An earlier operation of this batch, such as a single load, may have removed the scene
      // already; the unload still completes.
      if (_world.FindScene(op.sceneHandle) != nullptr) RunUnload(op.sceneHandle);
      op.op->Complete();
    }
  }
}

void SceneManager::RunLoad(Operation& op) {
  const SceneEntry& entry = _build[static_cast<size_t>(op.buildIndex)];
  // A scene file is read and checked before anything changes, so a refused file leaves every open
  // scene (and everything saved) as it was.
  std::optional<SceneDocument> document;
  if (entry.fromFile) {
    try {
      document = SceneFiles::ReadScene(entry.path);
    } catch (const std::exception& e) {
      Log::Error("Scene '" + entry.name + "' was not loaded: " + e.what());
      return;
    }
  }
  std::vector<GameObject*> early;  // objects made before any scene: they join the first scene
  if (op.mode == LoadSceneMode::Single) {
    // LoadedScenes returns a new vector, so unloading scenes inside the loop does not disturb the
    // iteration.
    for (SceneData* s : LoadedScenes()) {
      if (s->implicit) {
        // The root list is copied before RemoveScene, and this path raises no sceneUnloaded event.
        early = s->roots;
        _world.RemoveScene(s->handle);
      } else {
        RunUnload(s->handle);
      }
    }
  }
  SceneData& data = _world.CreateScene(entry.name, entry.path, op.buildIndex);
  op.sceneHandle = data.handle;
  for (GameObject* g : early) _world.MoveToScene(*g, data.handle);
  Scene scene(data.handle);
  {
    World::CreationScope target(_world, data.handle);
    // Declared after target, so it ends first, while the new scene is still the creation target.
    World::DeferHooksScope defer(_world);
    // A document goes before a builder; an entry with neither loads with no objects of its own.
    if (document) {
      try {
        document->Build();  // destroys what it made before throwing, before any hook ran
      } catch (const std::exception& e) {
        Log::Error("Scene '" + entry.name + "' was not loaded: " + e.what());
        // Their implicit scene is already gone, so the early objects move to the persistent scene
        // before the new one is removed.
        for (GameObject* g : early) _world.MoveToScene(*g, _world.PersistentScene().handle);
        _world.RemoveScene(data.handle);
        return;
      }
    } else if (entry.build) {
      Guarded([&] { entry.build(scene); });
    }
  }
  // Set after both scopes have ended; until then LoadedScenes, and so GetSceneByName, skips the
  // new scene.
  data.loaded = true;
  // An additive load takes over as active scene only when the current one no longer exists or is
  // implicit. activeSceneChanged then comes before sceneLoaded, and the operation completes last.
  if (op.mode == LoadSceneMode::Single || _world.FindScene(_world.ActiveScene().Handle()) == nullptr ||
      _world.FindScene(_world.ActiveScene().Handle())->implicit)
    ChangeActive(data.handle);
  sceneLoaded.Invoke(scene, op.mode);
  op.op->Complete();
}

void SceneManager::RunUnload(int handle) {
  SceneData* s = _world.FindScene(handle);
  if (s == nullptr) return;
  // Cleared first so that LoadedScenes no longer counts this scene, including when a successor is
  // picked below.
  s->loaded = false;
  _world.ClearScene(handle);
  bool wasActive = _world.ActiveScene().Handle() == handle;
  // Raised before RemoveScene, so listeners get a handle the world still knows.
  sceneUnloaded.Invoke(Scene(handle));
  _world.RemoveScene(handle);
  if (wasActive) {
    auto rest = LoadedScenes();
    // The first remaining loaded scene becomes active, or handle 0 when none is left, as happens
    // midway through a single load.
    ChangeActive(rest.empty() ? 0 : rest.front()->handle);
  }
}

void SceneManager::ChangeActive(int handle) {
  Scene previous = _world.ActiveScene();
  if (previous.Handle() == handle) return;
  // Set before the event, so a listener asking for the active scene gets the new one.
  _world.SetActiveSceneHandle(handle);
  activeSceneChanged.Invoke(previous, Scene(handle));
}

std::vector<SceneData*> SceneManager::LoadedScenes() const {
  std::vector<SceneData*> out;
  for (SceneData* s : _world.Scenes())
    if (s->loaded) out.push_back(s);
  return out;
}

Scene SceneManager::GetActiveScene() const { return _world.ActiveScene(); }

bool SceneManager::SetActiveScene(Scene scene) {
  SceneData* s = _world.FindScene(scene.Handle());
  if (s == nullptr || !s->loaded || s->persistent) return false;
  ChangeActive(s->handle);
  return true;
}

int SceneManager::SceneCount() const { return static_cast<int>(LoadedScenes().size()); }

Scene SceneManager::GetSceneAt(int index) const {
  auto scenes = LoadedScenes();
  if (index < 0 || static_cast<size_t>(index) >= scenes.size()) return Scene();
  return Scene(scenes[static_cast<size_t>(index)]->handle);
}

Scene SceneManager::GetSceneByName(std::string_view name) const {
  for (SceneData* s : LoadedScenes())
    if (s->name == name) return Scene(s->handle);
  return Scene();
}

}  // namespace engine
