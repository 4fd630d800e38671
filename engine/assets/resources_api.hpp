#pragma once
// The replaceable resource-loading interface: the object through which the resource store loads,
// finds and unloads assets. Resources::Load (and every load of a referenced asset) calls
// `ResourcesApi::Current()->Load`; by default that is the engine's own implementation, this base
// class. An override derives from ResourcesApi, overrides what it wants and calls the base member for
// the engine's own behaviour:
//
//   class Counting : public engine::ResourcesApi {
//     std::shared_ptr<engine::Asset> Load(std::string_view path, const engine::AssetType& type) override {
//       ++loads;
//       return ResourcesApi::Load(path, type);
//     }
//   };
//   engine::ResourcesApi::SetOverride(std::make_shared<Counting>());
//
// Thread-safe to read and set; the operations themselves are the store's (main thread).
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/asset.hpp"
#include "engine/assets/json_reader.hpp"
#include "engine/assets/resource_request.hpp"
#include "engine/log/log.hpp"

namespace engine {

// The asked type of a load: its full name (for messages), how to read a JSON file without "$type"
// as it (may be null), and a test whether an asset is of it (null: any asset).
struct AssetType {
  std::string name;
  detail::AssetReadFn readAs = nullptr;
  bool (*isA)(const Asset&) = nullptr;

  template <class T>
  static AssetType Of() {
    static_assert(std::is_base_of_v<Asset, T>, "resources are assets");
    return AssetType{TypeNameOf<T>(), detail::AssetReaderFor<T>(),
                     [](const Asset& a) {
                       if constexpr (std::is_same_v<T, Asset>) return true;  // every asset is one
                       else return dynamic_cast<const T*>(&a) != nullptr;
                     }};
  }
  bool Matches(const Asset& asset) const { return isA == nullptr || isA(asset); }
};

class ResourcesApi {
 public:
  virtual ~ResourcesApi() = default;

  // The interface in use: the override when one is set, else the engine's own.
  static std::shared_ptr<ResourcesApi> Current();
  // nullptr: back to the engine's own.
  static void SetOverride(std::shared_ptr<ResourcesApi> api);

  // Every asset the store holds (registered in code or loaded) of that type, in name order.
  virtual std::vector<std::shared_ptr<Asset>> FindObjectsOfTypeAll(const AssetType& type);
  // Headless there are no shaders: nullptr.
  virtual std::shared_ptr<Asset> FindShaderByName(std::string_view name);
  // One asset at `path` (see Resources::Load): the asset, or nullptr when the name is missing.
  virtual std::shared_ptr<Asset> Load(std::string_view path, const AssetType& type);
  // Every asset of that type at `path` or below it ("Icons" gives "Icons/apple", "Icons/ui/pear"),
  // registered ones and files, in name order; "" is every asset. A path that leaves the resources
  // folder gives nothing and a warning.
  virtual std::vector<std::shared_ptr<Asset>> LoadAll(std::string_view path, const AssetType& type);
  // A load of one asset that completes in a later frame (see resource_request.hpp); an asset not of
  // the type completes with nullptr and the cast error.
  virtual std::shared_ptr<ResourceRequest> LoadAsync(std::string_view path, const AssetType& type);
  // Forgets a loaded asset, so the next load reads its file again; assets registered in code stay.
  // Holders keep their copy. null: nothing happens.
  virtual void UnloadAsset(const std::shared_ptr<Asset>& asset);
};

namespace detail {
// The store's own halves of the operations above (engine/assets/resources.cpp).
std::shared_ptr<Asset> LoadAssetFromStore(std::string_view name, AssetReadFn readAs, std::string_view wantedType);
// Registered and loaded assets with their names (a registered name hides a loaded one).
std::vector<std::pair<std::string, std::shared_ptr<Asset>>> StoredAssets();
void UnloadAssetFromStore(const Asset& asset);
// The extensions registered with Resources::RegisterFileType (".wav"), in registration order.
std::vector<std::string> StoredFileExtensions();
}  // namespace detail

}  // namespace engine
