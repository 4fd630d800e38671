#include <algorithm>

#include "engine/core/game_object.hpp"
#include "engine/core/transform.hpp"
#include "engine/gfx/ui_draw_list_internal.hpp"
#include "engine/render/screen.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/canvas_group.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/ui_elements.hpp"
#if __has_include("engine/ui/ui_system.hpp")
#include "engine/ui/ui_system.hpp"
#define VEXO_HAS_UI_LAYOUT 1
#endif

namespace engine::gfx {
namespace {

// The rectangle of a UI object: a screen-space canvas sits at the origin with unit scale, so the
// object's world x and y are its centre in screen pixels; its size is the size delta times its scale
// (a zero size stretches over the parent).
UiRect Place(const GameObject& object, const UiRect& parent) {
  const auto* rect = object.GetComponent<RectTransform>();
  if (rect == nullptr) return parent;
  const Transform& t = object.GetTransform();
  const Vector3 scale = t.LossyScale();
  Vector2 size = rect->SizeDelta();
  size = {size.x * scale.x, size.y * scale.y};
  if (size.x <= 0) size.x = parent.width;
  if (size.y <= 0) size.y = parent.height;
  const Vector3 at = t.Position();
  return {at.x - size.x * 0.5f, at.y - size.y * 0.5f, size.x, size.y};
}

void Visit(const GameObject& object, const UiRect& parentRect, float parentAlpha, bool isRoot,
           std::vector<UiDrawEntry>& out) {
  if (!object.ActiveInHierarchy()) return;
  float alpha = parentAlpha;
  if (const auto* group = object.GetComponent<CanvasGroup>(); group != nullptr && group->IsActiveAndEnabled())
    alpha *= group->Alpha();
  const UiRect rect = isRoot ? parentRect : Place(object, parentRect);
  if (const auto* image = object.GetComponent<Image>(); image != nullptr && image->IsActiveAndEnabled())
    out.push_back({image, nullptr, rect, image->GetColor(), alpha});
  if (const auto* text = object.GetComponent<Text>(); text != nullptr && text->IsActiveAndEnabled())
    out.push_back({nullptr, text, rect, text->GetColor(), alpha});
  for (const Transform* child : object.GetTransform().Children())
    Visit(child->GetGameObject(), rect, alpha, false, out);
}

}  // namespace

void CollectUiDrawList(std::vector<UiDrawEntry>& out) {
  out.clear();
  World* world = World::TryCurrent();
  if (world == nullptr) return;
#if defined(VEXO_HAS_UI_LAYOUT)
  // The layout pass's draw list of this frame: rectangles, order and canvas-group alpha.
  if (auto* ui = world->TryGetService<UiSystem>()) {
    for (const UiDrawItem& item : ui->DrawList()) {
      const RectTransform* rect = item.rect.TryGet();
      if (rect == nullptr) continue;
      const GameObject& object = rect->GetGameObject();
      const UiRect r{item.screenRect.x, item.screenRect.y, item.screenRect.width, item.screenRect.height};
      if (const auto* image = object.GetComponent<Image>(); image != nullptr && image->IsActiveAndEnabled())
        out.push_back({image, nullptr, r, image->GetColor(), item.alpha});
      if (const auto* text = object.GetComponent<Text>(); text != nullptr && text->IsActiveAndEnabled())
        out.push_back({nullptr, text, r, text->GetColor(), item.alpha});
    }
    return;
  }
#endif
  std::vector<Canvas*> roots;
  for (Canvas* canvas : world->FindObjectsOfType<Canvas>()) {
    if (!canvas->IsActiveAndEnabled()) continue;
    bool nested = false;
    for (const Transform* t = canvas->GetTransform().Parent(); t != nullptr && !nested; t = t->Parent())
      if (const auto* above = t->GetGameObject().GetComponent<Canvas>(); above != nullptr && above->Enabled())
        nested = true;
    if (!nested) roots.push_back(canvas);
  }
  std::stable_sort(roots.begin(), roots.end(),
                   [](const Canvas* a, const Canvas* b) { return a->sortingOrder < b->sortingOrder; });
  const UiRect screen{0, 0, static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height())};
  for (const Canvas* canvas : roots) Visit(canvas->GetGameObject(), screen, 1, true, out);
}

}  // namespace engine::gfx
