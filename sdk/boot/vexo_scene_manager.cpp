/*
 * Collects the callbacks waiting for a scene to load or unload under the scene's key, asks the
 * engine once per key, and runs them when the engine's scene event arrives. All of it lives in one
 * shared state that follows one world: load and unload requests call Init first, which on a change
 * of world replaces the state, listeners included, and subscribes to the new world's scene events.
 * Each engine event is passed on to this service's own event before any waiting callbacks run.
 */
#include "sdk/boot/vexo_scene_manager.hpp"

#include <algorithm>
#include <cctype>

#include "engine/core/guard.hpp"
#include "engine/core/run_state.hpp"
#include "sdk/foundation/vexo_log.hpp"

namespace vexo {
namespace {

struct State {
  engine::WorldId world = 0;  // the world whose scene events we follow
  // Load requests in the order they were made: key -> callbacks in call order.
  std::vector<std::pair<std::string, std::vector<VexoSceneManager::LoadCallback>>> loadSceneRequests;
  // An entry with no callbacks is still meaningful: it marks an unload that is under way.
  std::vector<std::pair<std::string, std::vector<VexoSceneManager::UnloadCallback>>> unloadSceneCallbacks;
  engine::Event<std::string, engine::LoadSceneMode> sceneLoadCompleted;
  engine::Event<std::string> sceneUnloadCompleted;
  engine::Event<engine::Scene, engine::Scene> activeSceneChanged;
};

// Built on first use, so code that runs during static initialization can reach it too.
State& S() {
  static State state;
  return state;
}

// A linear search that gives end() when the key is absent. The iterator does not survive an
// insertion or erasure, so callers search again after calling out.
template <class List>
auto Find(List& list, std::string_view key) {
  return std::find_if(list.begin(), list.end(), [&](const auto& p) { return p.first == key; });
}

std::string Lower(std::string_view s) {
  std::string out(s);
  // The cast to unsigned char is needed because std::tolower is undefined for negative values,
  // which a plain char can hold for non-ASCII bytes.
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

void Log(std::string_view) {}  // info lines of the service are not written

// Calls in the order the callbacks were added. Empty ones are skipped here because LoadAdditively
// stores them as they come.
template <class Callbacks, class... Args>
void RunGuarded(Callbacks& callbacks, Args&... args) {
  for (auto& cb : callbacks)
    if (cb) engine::Guarded([&] { cb(args...); });
}

}  // namespace

void VexoSceneManager::Init() {
  State& s = S();
  engine::World& world = engine::World::Current();
  // Repeated calls in the same world stop here; otherwise the handlers would be subscribed twice
  // and each scene event passed on twice.
  if (s.world == world.Id()) return;
  s = State{};
  s.world = world.Id();
  auto& engineScenes = world.GetService<engine::SceneManager>();
  engineScenes.sceneLoaded.Subscribe(&VexoSceneManager::AdditiveSceneLoaded);
  engineScenes.sceneUnloaded.Subscribe(&VexoSceneManager::SceneUnloadComplete);
  engineScenes.activeSceneChanged.Subscribe(&VexoSceneManager::SceneManagerOnactiveSceneChanged);
}

engine::Event<std::string, engine::LoadSceneMode>& VexoSceneManager::SceneLoadCompleted() { return S().sceneLoadCompleted; }
engine::Event<std::string>& VexoSceneManager::SceneUnloadCompleted() { return S().sceneUnloadCompleted; }
engine::Event<engine::Scene, engine::Scene>& VexoSceneManager::ActiveSceneChanged() { return S().activeSceneChanged; }

size_t VexoSceneManager::PendingLoadCount() { return S().loadSceneRequests.size(); }
size_t VexoSceneManager::PendingUnloadCount() { return S().unloadSceneCallbacks.size(); }

// The comparison is exact and case-sensitive, and the first match wins. With no match the default
// scene is returned, which callers tell apart with IsValid.
engine::Scene VexoSceneManager::GetSceneIfOpen(std::string_view sceneName) {
  auto& scenes = engine::SceneManager::Get();
  for (int i = 0; i < scenes.SceneCount(); ++i) {
    engine::Scene s = scenes.GetSceneAt(i);
    if (s.Name() == sceneName) return s;
  }
  return engine::Scene();
}

void VexoSceneManager::LoadAdditively(std::string_view sceneName, LoadCallback callback, bool notLoadIfLoaded) {
  Init();
  State& s = S();
  if (notLoadIfLoaded) {
    engine::Scene open = GetSceneIfOpen(sceneName);
    if (open.IsValid()) {
      // For a scene already open the callback runs before this call returns, so callers must be
      // ready for it at once.
      if (callback) callback(open);
      return;
    }
  }
  // Two calls for the same key before its load ends give one engine load and one entry with two
  // callbacks.
  if (auto it = Find(s.loadSceneRequests, sceneName); it != s.loadSceneRequests.end()) {
    it->second.push_back(std::move(callback));
    return;
  }
  // Recorded before the engine is asked, so the entry is already there whenever the loaded event
  // comes.
  s.loadSceneRequests.emplace_back(std::string(sceneName), std::vector<LoadCallback>{std::move(callback)});
  Log("load " + std::string(sceneName));
  if (engine::SceneManager::Get().LoadSceneAsync(sceneName, engine::LoadSceneMode::Additive) == nullptr) {
    // The engine refused (not in the build; it has written why). Forget the request so that a later
    // call may ask again instead of waiting for an event that never comes.
    if (auto it = Find(s.loadSceneRequests, sceneName); it != s.loadSceneRequests.end()) s.loadSceneRequests.erase(it);
  }
}

void VexoSceneManager::Unload(std::string_view sceneName, UnloadCallback callback) {
  Init();
  State& s = S();
  if (auto it = Find(s.unloadSceneCallbacks, sceneName); it != s.unloadSceneCallbacks.end()) {
    if (callback) it->second.push_back(std::move(callback));
    return;
  }
  std::vector<UnloadCallback> list;
  if (callback) list.push_back(std::move(callback));
  engine::Scene open = GetSceneIfOpen(sceneName);
  // A scene that is not open counts as unloaded, so the callback runs at once and no entry is left
  // waiting for an event.
  if (!open.IsValid()) {
    RunGuarded(list);
    return;
  }
  s.unloadSceneCallbacks.emplace_back(std::string(sceneName), std::move(list));
  if (engine::SceneManager::Get().UnloadSceneAsync(open) == nullptr) {
    // A refused unload raises no event, so its entry is removed; left in place, it would make
    // later calls join it and wait.
    if (auto it = Find(s.unloadSceneCallbacks, sceneName); it != s.unloadSceneCallbacks.end()) s.unloadSceneCallbacks.erase(it);
  }
}

// Compares without regard to case, extension or a leading "assets/": key "Levels/One" matches
// "Assets/Levels/One.scene", which becomes "assets/levels/one".
bool VexoSceneManager::KeyMatchesPath(std::string_view key, std::string_view assetPath) {
  if (key.empty()) return false;
  std::string path(assetPath);
  size_t slash = path.find_last_of('/');
  size_t dot = path.find_last_of('.');
  // Only a dot after the last slash starts an extension, so "v1.2/Main" keeps its full length.
  if (dot != std::string::npos && (slash == std::string::npos || dot > slash)) path.resize(dot);
  std::string p = Lower(path);
  std::string k = Lower(key);
  return p == k || p == "assets/" + k;
}

void VexoSceneManager::AdditiveSceneLoaded(engine::Scene scene, engine::LoadSceneMode mode) {
  State& s = S();
  const std::string name = scene.Name();
  // Raised before the lookup because a listener may make new requests, which could move the
  // entries and leave an iterator dangling.
  s.sceneLoadCompleted.Invoke(name, mode);
  // A request may be keyed by name or by path, so the name is tried first and the path second.
  // Scenes loaded without a request match neither and end here.
  auto it = Find(s.loadSceneRequests, name);
  if (it == s.loadSceneRequests.end())
    it = std::find_if(s.loadSceneRequests.begin(), s.loadSceneRequests.end(),
                      [&](const auto& p) { return KeyMatchesPath(p.first, scene.Path()); });
  if (it == s.loadSceneRequests.end()) return;
  // Taken out and erased before the callbacks run, so one that asks for the same scene again
  // starts a new request instead of joining the finished one.
  auto callbacks = std::move(it->second);
  s.loadSceneRequests.erase(it);
  RunGuarded(callbacks, scene);
}

void VexoSceneManager::SceneUnloadComplete(engine::Scene scene) {
  State& s = S();
  const std::string name = scene.Name();
  s.sceneUnloadCompleted.Invoke(name);
  auto it = Find(s.unloadSceneCallbacks, name);
  if (it == s.unloadSceneCallbacks.end()) return;
  // As with loads, the entry is gone before the callbacks run, so they may request another unload
  // of the same name.
  auto callbacks = std::move(it->second);
  s.unloadSceneCallbacks.erase(it);
  RunGuarded(callbacks);
}

void VexoSceneManager::SceneManagerOnactiveSceneChanged(engine::Scene previous, engine::Scene next) {
  S().activeSceneChanged.Invoke(previous, next);
}

namespace {
// Requests, listeners and the world followed go with the run.
const bool kForgottenWithTheRun = engine::OnResetRunState([] { S() = State{}; });
}  // namespace

}  // namespace vexo
