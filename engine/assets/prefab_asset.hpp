#pragma once
// A template ("prefab") kept in the resource store, so that code can load it by name.
#include <memory>
#include <string>
#include <utility>

#include "engine/assets/asset.hpp"
#include "engine/assets/resources.hpp"
#include "engine/core/prefab.hpp"

namespace engine {

class PrefabAsset : public Asset {
 public:
  PrefabAsset() = default;
  explicit PrefabAsset(Prefab p) : prefab(std::move(p)) { name = prefab.name; }
  Prefab prefab;
};

// Keeps `prefab` in the resource store under its name, so that Resources::Load<PrefabAsset> finds it.
inline void RegisterPrefab(Prefab prefab) {
  std::string name = prefab.name;
  Resources::Register(std::move(name), std::make_shared<PrefabAsset>(std::move(prefab)));
}

}  // namespace engine
