#pragma once
// A template ("prefab") kept in the resource store, so that code can load it by name.
#include <memory>
#include <string>
#include <utility>

#include "engine/assets/asset.hpp"
#include "engine/core/prefab.hpp"

namespace engine {

class PrefabAsset : public Asset {
 public:
  PrefabAsset() = default;
  explicit PrefabAsset(Prefab p) : prefab(std::move(p)) { name = prefab.name; }
  Prefab prefab;
};

}  // namespace engine
