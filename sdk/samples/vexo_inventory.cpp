#include "sdk/samples/vexo_inventory.hpp"

#include "platform/events/event_log.hpp"

#include <algorithm>
#include <stdexcept>
#include <utility>

#include "engine/ui/rect_transform.hpp"

namespace vexo {

VexoInventory::VexoInventory(engine::Ref<engine::Transform> content, std::shared_ptr<engine::PrefabAsset> prefab,
                             int count)
    : countGrid(count), contentInventory(std::move(content)), prefabGrid(std::move(prefab)) {}

VexoInventory::VexoInventory(engine::Ref<engine::Transform> content, std::shared_ptr<engine::PrefabAsset> prefab,
                             int count, engine::Ref<engine::GameObject> tools)
    : countGrid(count), contentInventory(std::move(content)), prefabGrid(std::move(prefab)), objectTools(std::move(tools)) {}

const std::string& VexoInventory::Name() const {
  static const std::string kName = "VexoInventory";
  return kName;
}

bool VexoInventory::AddItems(const std::shared_ptr<VexoItem>& item) {
  if (!item) throw std::invalid_argument("VexoInventory::AddItems: the item is null");
  return AddOne(item);
}

bool VexoInventory::AddItems(const std::vector<std::shared_ptr<VexoItem>>& items) {
  for (size_t i = 0; i < items.size(); ++i)
    if (!items[i]) throw std::invalid_argument("VexoInventory::AddItems: item " + std::to_string(i) + " is null");
  if (static_cast<long long>(myItems.size()) + static_cast<long long>(items.size()) > countGrid) return false;
  for (const auto& item : items) AddOne(item);
  return true;
}

bool VexoInventory::AddOne(const std::shared_ptr<VexoItem>& item) {
  if (GetSizeInventory() >= countGrid) return false;
  std::shared_ptr<VexoItem> copy = item->Clone();
  VexoItemUI& cell = CreateCell();
  try {
    copy->Init(*this, cell);
  } catch (...) {
    // A cell that shows no item would be a stray: take it away with the failed copy.
    engine::DestroyImmediate(cell.GetGameObject());
    throw;
  }
  myItems.push_back(std::move(copy));
  SortList();
  platform::EventLog::Write("samples", "ItemAdded", {{"item", item->name}, {"count", GetSizeInventory()}});
  return true;
}

VexoItemUI& VexoInventory::CreateCell() {
  if (!prefabGrid) throw std::invalid_argument("VexoInventory: no cell template (prefabGrid) is set");
  engine::GameObject& instance = engine::Instantiate(prefabGrid->prefab, contentInventory.TryGet());
  auto* cell = instance.GetComponent<VexoItemUI>();
  if (cell == nullptr) {
    engine::DestroyImmediate(instance);
    throw std::invalid_argument("VexoInventory: the cell template '" + prefabGrid->prefab.name +
                                "' has no VexoItemUI component");
  }
  cell->Init(*this);
  return *cell;
}

void VexoInventory::SortList() {
  std::stable_sort(myItems.begin(), myItems.end(), [](const std::shared_ptr<VexoItem>& a, const std::shared_ptr<VexoItem>& b) {
    return static_cast<int>(a->rare) > static_cast<int>(b->rare);
  });
  for (size_t i = 0; i < myItems.size(); ++i)
    if (myItems[i]->CurrentUi.IsAlive()) myItems[i]->SetSiblingIndex(static_cast<int>(i));
}

void VexoInventory::HideTools(VexoItemUI& itemUI, bool hide) {
  engine::GameObject* panel = objectTools.TryGet();
  if (panel == nullptr) return;
  engine::Vector3 at = itemUI.GetTransform().LocalPosition();
  if (auto* rect = panel->GetComponent<engine::RectTransform>()) {
    rect->SetAnchoredPosition({at.x, at.y});
  } else {  // the anchored position is the local x and y: the same move without a rectangle
    engine::Vector3 p = panel->GetTransform().LocalPosition();
    panel->GetTransform().SetLocalPosition({at.x, at.y, p.z});
  }
  panel->SetActive(hide);
}

}  // namespace vexo
