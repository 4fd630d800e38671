#pragma once
// The SDK's scene service: additive loads and unloads by name with completion callbacks; requests for
// a scene already on its way share one engine operation. It re-raises the engine's scene events.
//
// A load request is keyed by the text given to LoadAdditively: a scene name, or an asset path without
// its extension ("Assets/Scenes/Level01" or "Scenes/Level01"). A request is removed before its
// callbacks run, and each callback is guarded, so one failing callback neither leaves the request
// pending nor keeps the others from running.
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/event.hpp"
#include "engine/scene/scene_manager.hpp"

namespace vexo {

class VexoSceneManager {
 public:
  using LoadCallback = std::function<void(engine::Scene)>;
  using UnloadCallback = std::function<void()>;

  // Forces the one-time set-up (subscription to the engine's scene events of the current world).
  static void Init();
  static void LoadAdditively(std::string_view sceneName, LoadCallback callback, bool notLoadIfLoaded);
  static void Unload(std::string_view sceneName, UnloadCallback callback);
  static void Unload(engine::Scene scene, UnloadCallback callback) { Unload(scene.Name(), std::move(callback)); }
  // The first loaded scene whose name equals `sceneName` exactly (case-sensitive), or an invalid scene.
  static engine::Scene GetSceneIfOpen(std::string_view sceneName);

  // Name and load mode of every scene the engine loads.
  static engine::Event<std::string, engine::LoadSceneMode>& SceneLoadCompleted();
  static engine::Event<std::string>& SceneUnloadCompleted();
  static engine::Event<engine::Scene, engine::Scene>& ActiveSceneChanged();

  // Does a request key name this scene? Its asset path without extension equals the key, or equals
  // "Assets/" + key, ignoring case.
  static bool KeyMatchesPath(std::string_view key, std::string_view assetPath);
  // Requests and unload registrations still pending (tests, diagnostics).
  static size_t PendingLoadCount();
  static size_t PendingUnloadCount();

 private:
  static void AdditiveSceneLoaded(engine::Scene scene, engine::LoadSceneMode mode);
  static void SceneUnloadComplete(engine::Scene scene);
  static void SceneManagerOnactiveSceneChanged(engine::Scene previous, engine::Scene next);
};

}  // namespace vexo
