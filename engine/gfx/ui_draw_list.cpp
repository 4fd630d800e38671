#include "engine/gfx/ui_draw_list_internal.hpp"

#include "engine/core/game_object.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/ui_elements.hpp"
#include "engine/ui/ui_system.hpp"

namespace engine::gfx {

void CollectUiDrawList(std::vector<UiDrawEntry>& out) {
  out.clear();
  World* world = World::TryCurrent();
  if (world == nullptr) return;
  // The layout pass's draw list of this frame: rectangles, order and canvas-group alpha. A world
  // without a canvas has no UI system and nothing to draw.
  auto* ui = world->TryGetService<UiSystem>();
  if (ui == nullptr) return;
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
}

}  // namespace engine::gfx
