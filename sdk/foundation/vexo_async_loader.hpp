#pragma once
// Loads a template object or a texture from the resource store as a timed sequence on the SDK's host
// and hands a fresh copy to a callback: an instantiated object, or a copy of the texture. A missing
// asset writes the warning "Resource not found at path: <path>" and calls back with nothing.
#include <functional>
#include <memory>
#include <string>

#include "engine/assets/prefab_asset.hpp"
#include "engine/assets/resource_request.hpp"
#include "engine/log/log.hpp"
#include "engine/render/texture.hpp"
#include "sdk/foundation/vexo_coroutines.hpp"

namespace vexo {

class VexoAsyncLoader {
 public:
  // `callback` receives the new object as T (GameObject, or nullptr when the copy is not a T).
  template <class T>
  static void LoadResourceAsync(std::string path, std::function<void(T*)> callback) {
    VexoCoroutine::Start(LoadObject<T>(std::move(path), std::move(callback)));
  }
  // `callback` receives a copy of the texture as T, or nullptr.
  template <class T>
  static void LoadTexture(std::string path, std::function<void(std::shared_ptr<T>)> callback) {
    VexoCoroutine::Start(LoadTextureSteps<T>(std::move(path), std::move(callback)));
  }

 private:
  template <class T>
  static engine::Routine LoadObject(std::string path, std::function<void(T*)> callback) {
    auto request = engine::LoadResourceAsync<engine::PrefabAsset>(path);
    co_yield request;
    auto asset = request->Get<engine::PrefabAsset>();
    if (!asset) {
      engine::Log::Warning("Resource not found at path: " + path);
      if (callback) callback(nullptr);
      co_return;
    }
    engine::GameObject& copy = engine::Instantiate(asset->prefab);
    if (callback) callback(dynamic_cast<T*>(static_cast<engine::Object*>(&copy)));
  }

  template <class T>
  static engine::Routine LoadTextureSteps(std::string path, std::function<void(std::shared_ptr<T>)> callback) {
    auto request = engine::LoadResourceAsync<engine::Texture2D>(path);
    co_yield request;
    auto asset = request->Get<engine::Texture2D>();
    if (!asset) {
      engine::Log::Warning("Resource not found at path: " + path);
      if (callback) callback(nullptr);
      co_return;
    }
    std::shared_ptr<engine::Texture2D> copy = engine::InstantiateAsset(*asset);
    if (callback) callback(std::dynamic_pointer_cast<T>(copy));
  }
};

}  // namespace vexo
