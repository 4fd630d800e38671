#pragma once
// The list of counting chests: every chest added gets a cell made from the template under the content,
// and all of them count down together, one second of scaled game time per pass, from the moment the
// list is made until the world ends (the loop keeps the list's state alive after the list object is
// gone, as the loop never ends).
#include <memory>
#include <vector>

#include "engine/assets/prefab_asset.hpp"
#include "engine/core/world.hpp"
#include "engine/task/task.hpp"
#include "sdk/samples/vexo_chest.hpp"
#include "sdk/samples/vexo_chest_ui.hpp"

namespace vexo {

class VexoOpeningChests {
 public:
  // Starts the counting loop as a fire-and-forget task; it runs its first pass at once.
  VexoOpeningChests(engine::Ref<engine::Transform> content, std::shared_ptr<engine::PrefabAsset> prefab);
  VexoOpeningChests(const VexoOpeningChests&) = delete;
  VexoOpeningChests& operator=(const VexoOpeningChests&) = delete;

  // True while the counting loop runs: from construction on.
  bool HasInstance() const { return _core->hasInstance; }
  // The chest copies, in the order they were added.
  const std::vector<std::shared_ptr<VexoChest>>& Chests() const { return _core->chests; }

  // A counting loop over this list: each pass lowers every chest by one second, then waits one
  // second of scaled game time (resuming at the update step). A failure ends it, as an unobserved
  // task failure.
  engine::Task<> Tick();
  // A cell, a copy of the chest shown in it, the copy appended. std::invalid_argument for a null
  // chest (nothing made); when the cell cannot be filled the error propagates and the cell is removed.
  void AddElement(const std::shared_ptr<VexoChest>& chest);
  // A new cell under the content (none: the scene's root). std::invalid_argument without a template
  // or when the template has no VexoChestUI (the instance is destroyed).
  VexoChestUI& CreateElement();
  // Takes the chest out of the list; its cell stays.
  void RemoveElement(const std::shared_ptr<VexoChest>& chest);

 private:
  struct Core {
    engine::Ref<engine::Transform> content;
    std::shared_ptr<engine::PrefabAsset> prefab;
    std::vector<std::shared_ptr<VexoChest>> chests;
    bool hasInstance = false;
  };
  static engine::Task<> TickLoop(std::shared_ptr<Core> core);

  std::shared_ptr<Core> _core;
};

}  // namespace vexo
