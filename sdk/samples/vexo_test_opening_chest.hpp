#pragma once
// Test driver of the sample chests: at start it makes the chest list (which starts counting); each
// time the A key goes down it adds a random chest (nothing when there are no chests).
#include <memory>
#include <vector>

#include "engine/assets/prefab_asset.hpp"
#include "engine/core/world.hpp"
#include "sdk/samples/vexo_chest.hpp"
#include "sdk/samples/vexo_opening_chests.hpp"

namespace vexo {

class VexoTestOpeningChest : public engine::Component {
 public:
  std::vector<std::shared_ptr<VexoChest>> chests;  // what the A key adds from
  engine::Ref<engine::Transform> content;          // parent of the cells
  std::shared_ptr<engine::PrefabAsset> prefab;     // cell template
  std::unique_ptr<VexoOpeningChests> chestTest;    // made at start

  // What the A key does, for a button: a random chest (nothing without chests).
  void AddTestChest();

 protected:
  void OnStart() override;
  void OnFrameUpdate() override;
};

}  // namespace vexo
