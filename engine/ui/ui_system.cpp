/*
 * Each layout pass rebuilds the draw list from nothing: the registered canvases are filtered to
 * the active roots, sorted, and walked depth first by Visit, which hands the inherited group state
 * down by value. The constructor hooks the pass and the pointer processing into two frame phases,
 * and the destructor takes both hooks out again. Entries, and pointers to them, hold only until
 * the next pass clears the list.
 */
#include "engine/ui/ui_system.hpp"

#include <algorithm>

#include "engine/ui/canvas_group.hpp"
#include "engine/ui/event_system.hpp"
#include "engine/ui/layout_group.hpp"

namespace engine {

UiSystem::UiSystem(World& world) : _world(world), _pointers(std::make_unique<PointerInputModule>()) {
  // Room for the screens' usual elements, so that a window opening in play allocates nothing here.
  constexpr size_t kDrawItemsAtOnce = 256;
  _drawList.reserve(kDrawItemsAtOnce);
  _roots.reserve(16);
  _layoutHook = _world.AddPhaseHook(FramePhase::UiLayout, [this] { Layout(); });
  _eventHook = _world.AddPhaseHook(FramePhase::UpdateBegin, [this] { _pointers->Process(); });
}

UiSystem::~UiSystem() {
  // Both hooks capture `this`, so they must be gone before the members they use are.
  _world.RemovePhaseHook(_layoutHook);
  _world.RemovePhaseHook(_eventHook);
}

uint64_t UiSystem::RegisterCanvas(Canvas& canvas) {
  // Dead canvases are pruned only here; between registrations Layout skips them because TryGet
  // gives null.
  std::erase_if(_canvases, [](const Ref<Canvas>& c) { return !c.IsAlive(); });
  _canvases.emplace_back(&canvas);
  return _nextCanvasIndex++;
}

const UiDrawItem* UiSystem::Find(const RectTransform& rect) const {
  for (const UiDrawItem& item : _drawList)
    if (item.rect.TryGet() == &rect) return &item;
  return nullptr;
}

void UiSystem::Layout() {
  _layoutFrame = static_cast<uint64_t>(Time::FrameCount());
  _drawList.clear();
  std::vector<Canvas*>& roots = _roots;  // kept between frames for its capacity
  roots.clear();
  for (const Ref<Canvas>& ref : _canvases) {
    Canvas* canvas = ref.TryGet();
    if (canvas != nullptr && canvas->IsActiveAndEnabled() && canvas->IsRootCanvas()) roots.push_back(canvas);
  }
  // Creation indexes are unique, so the order is total and a plain sort (no buffer) is stable enough.
  std::sort(roots.begin(), roots.end(), [](const Canvas* a, const Canvas* b) {
    if (a->sortingOrder != b->sortingOrder) return a->sortingOrder < b->sortingOrder;
    return a->CreationIndex() < b->CreationIndex();
  });
  for (Canvas* root : roots) Visit(root->GetTransform(), *root, UiDrawItem{});
}

void UiSystem::Visit(Transform& t, Canvas& root, UiDrawItem state) {
  GameObject& go = t.GetGameObject();
  if (!go.ActiveInHierarchy()) return;
  if (const auto* canvas = go.GetComponent<Canvas>(); canvas != nullptr && !canvas->Enabled()) return;
  if (const auto* group = go.GetComponent<CanvasGroup>(); group != nullptr && group->Enabled()) {
    // `state` is this call's own copy, so a group affects its subtree but not its siblings. A
    // group of alpha 0.5 inside another of 0.5 gives its items 0.25.
    state.alpha *= group->Alpha();
    state.interactable = state.interactable && group->Interactable();
    state.blocksRaycasts = state.blocksRaycasts && group->BlocksRaycasts();
  }
  if (auto* rect = go.GetComponent<RectTransform>()) {
    // The order matters: the object's own size is settled first, then its group places the
    // children, and only afterwards does the loop below visit them and record their rectangles.
    if (auto* fitter = go.GetComponent<ContentSizeFitter>(); fitter != nullptr && fitter->Enabled())
      Guarded([&] { fitter->Fit(); });
    rect->Rebase();
    if (auto* group = go.GetComponent<LayoutGroup>(); group != nullptr && group->Enabled())
      Guarded([&] { group->ArrangeChildren(); });
    UiDrawItem item = state;
    item.rect = Ref<RectTransform>(rect);
    item.canvas = Ref<Canvas>(&root);
    item.screenRect = rect->ScreenRectNow();
    _drawList.push_back(item);
  }
  // Raised after the item is recorded, so a root is listed at 0 and its children at 1. An object
  // without a RectTransform is not listed but still counts as a level.
  ++state.depth;
  for (Transform* child : t.Children()) Visit(*child, root, state);
}

}  // namespace engine
