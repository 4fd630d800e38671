/*
 * Keeps a list of chest copies and lowers each one's remaining time in a single shared loop. The
 * constructor fills the shared Core and starts the loop; AddElement and RemoveElement then change
 * the same list the loop walks, so a new chest joins at the next pass.
 */
#include "sdk/samples/vexo_opening_chests.hpp"

#include <algorithm>
#include <chrono>
#include <stdexcept>
#include <utility>

namespace vexo {

VexoOpeningChests::VexoOpeningChests(engine::Ref<engine::Transform> content, std::shared_ptr<engine::PrefabAsset> prefab)
    : _core(std::make_shared<Core>()) {
  _core->content = std::move(content);
  _core->prefab = std::move(prefab);
  // Set before Tick, because the loop tests it at once and would end without a pass if it were
  // still false.
  _core->hasInstance = true;
  Tick().Forget();
}

engine::Task<> VexoOpeningChests::Tick() { return TickLoop(_core); }

// The pointer is taken by value so that the coroutine holds its own share of the state across each
// wait.
engine::Task<> VexoOpeningChests::TickLoop(std::shared_ptr<Core> core) {
  while (core->hasInstance) {
    // By index: a chest added by a listener of this pass waits for the next one.
    for (size_t i = 0, n = core->chests.size(); i < n; ++i) {
      std::shared_ptr<VexoChest> chest = core->chests[i];
      chest->SetTimeSecondOpening(chest->timeSecondOpening - 1);
    }
    co_await engine::Delay(std::chrono::seconds(1), engine::DelayType::Scaled, engine::Timing::Update);
  }
}

void VexoOpeningChests::AddElement(const std::shared_ptr<VexoChest>& chest) {
  if (!chest) throw std::invalid_argument("VexoOpeningChests::AddElement: the chest is null");
  // The cell comes first, so a missing or unsuitable template throws before any copy is made.
  VexoChestUI& cell = CreateElement();
  std::shared_ptr<VexoChest> copy = engine::InstantiateAsset(*chest);
  try {
    cell.InitUI(copy);
  } catch (...) {
    engine::DestroyImmediate(cell.GetGameObject());
    throw;
  }
  copy->currentUiElement = &cell;
  // Appended last, after InitUI has succeeded, so a chest whose cell failed is never counted down.
  _core->chests.push_back(std::move(copy));
}

VexoChestUI& VexoOpeningChests::CreateElement() {
  if (!_core->prefab) throw std::invalid_argument("VexoOpeningChests: no cell template is set");
  engine::GameObject& instance = engine::Instantiate(_core->prefab->prefab, _core->content.TryGet());
  auto* cell = instance.GetComponent<VexoChestUI>();
  if (cell == nullptr) {
    engine::DestroyImmediate(instance);
    throw std::invalid_argument("VexoOpeningChests: the cell template '" + _core->prefab->prefab.name +
                                "' has no VexoChestUI component");
  }
  return *cell;
}

void VexoOpeningChests::RemoveElement(const std::shared_ptr<VexoChest>& chest) {
  auto& chests = _core->chests;
  // Compares pointers, so it takes the copy found in Chests(), not the asset given to AddElement;
  // a chest that isn't listed changes nothing.
  auto it = std::find(chests.begin(), chests.end(), chest);
  if (it != chests.end()) chests.erase(it);
}

}  // namespace vexo
