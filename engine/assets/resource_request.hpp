#pragma once
// Asynchronous loads from the resource store: a pending request that completes in the scene phase of
// a later frame with the asset, or with nullptr when the name is missing or the asset cannot be read
// as the asked type (that error also goes to the log's exception channel and stays in Error()).
//
//   auto request = LoadResourceAsync<SeedCatalog>("Seeds");
//   co_yield request;                          // in a routine
//   auto same = co_await request;              // in a task
//   std::shared_ptr<SeedCatalog> seeds = request->Get<SeedCatalog>();
//
// Main thread. Needs the current world (its frame completes the request).
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/assets/resources.hpp"
#include "engine/core/async_operation.hpp"

namespace engine {

class ResourceRequest final : public AsyncOperation {
 public:
  using LoadFn = std::function<std::shared_ptr<Asset>()>;
  ResourceRequest(std::string name, LoadFn load) : _name(std::move(name)), _load(std::move(load)) {}

  const std::string& Name() const { return _name; }
  // After completion: the asset, or nullptr.
  const std::shared_ptr<Asset>& GetAsset() const { return _asset; }
  template <class T>
  std::shared_ptr<T> Get() const {
    return std::dynamic_pointer_cast<T>(_asset);
  }
  // Why the asset is nullptr when it was there but could not be read (null for a missing name).
  std::exception_ptr Error() const { return _error; }

  // Engine side: loads and completes. Called in the scene phase.
  void Run();

 private:
  std::string _name;
  LoadFn _load;
  std::shared_ptr<Asset> _asset;
  std::exception_ptr _error;
};

// Queues a load of `name` as T (see Resources::Load) that completes in a later frame.
std::shared_ptr<ResourceRequest> QueueResourceRequest(std::string name, ResourceRequest::LoadFn load);

template <class T>
std::shared_ptr<ResourceRequest> LoadResourceAsync(std::string_view name) {
  static_assert(std::is_base_of_v<Asset, T>, "resources are assets");
  std::string n(name);
  return QueueResourceRequest(n, [n] { return std::shared_ptr<Asset>(Resources::Load<T>(n)); });
}

}  // namespace engine
