#include "sdk/ui/vexo_default_ui_templates.hpp"

#include <memory>
#include <string>

#include "engine/assets/prefab_asset.hpp"
#include "engine/assets/resources.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/font.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/layout_group.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/ui_elements.hpp"
#include "sdk/ui/vexo_ui_manager.hpp"
#include "sdk/ui/vexo_ui_manager_settings.hpp"
#include "sdk/ui/vexo_ui_templates_internal.hpp"
#include "sdk/ui/vexo_ui_window_review.hpp"

namespace vexo {
namespace {

using detail::Caption;

// The main canvas covers the screen, in front of the game's canvases; its layout is made for the
// 1080 x 1920 reference and scaled to fit the screen.
void BuildMainCanvas(engine::GameObject& root) {
  root.AddComponent<engine::RectTransform>();
  root.AddComponent<engine::Canvas>().sortingOrder = detail::kMainCanvasSortingOrder;
  detail::AddWindowScaler(root);
}

// The five-star rating window: a dimmed backdrop over the whole canvas, a panel with a row of five star
// buttons (ShowEnabledStar(1..5)) and a close control that closes the window's group.
void BuildWindowReview(engine::GameObject& root) {
  auto& rootRect = root.AddComponent<engine::RectTransform>();
  rootRect.SetAnchors({0, 0}, {1, 1});  // fills the main canvas
  rootRect.SetSizeDelta({0, 0});
  root.AddComponent<engine::Image>().SetColor({0, 0, 0, 0.6f});
  auto& review = root.AddComponent<VexoUiWindowReview>();
  review.starEnabled = engine::Resources::Load<engine::Sprite>(kStarEnabledSpriteName);
  review.starDisable = engine::Resources::Load<engine::Sprite>(kStarDisableSpriteName);

  engine::GameObject& panel = engine::CreateUiChild(root, "Panel", {960, 640}, {0, 0}).GetGameObject();
  panel.AddComponent<engine::Image>();
  Caption(engine::CreateUiChild(panel, "Title", {880, 120}, {0, 200}).GetGameObject(), "Rate the game");

  engine::GameObject& row = engine::CreateUiChild(panel, "Stars", {900, 160}, {0, 20}).GetGameObject();
  auto& layout = row.AddComponent<engine::HorizontalLayoutGroup>();
  layout.spacing = 30;
  layout.childAlignment = engine::TextAnchor::MiddleCenter;
  for (int i = 1; i <= 5; ++i) {
    engine::GameObject& star = engine::CreateUiChild(row, "Star" + std::to_string(i), {140, 140}, {0, 0}).GetGameObject();
    auto& image = star.AddComponent<engine::Image>();
    image.SetSprite(review.starDisable);
    review.stars.emplace_back(&image);
    star.AddComponent<engine::Button>().onClick.Subscribe(
        [w = engine::Ref<VexoUiWindowReview>(&review), i] { w->ShowEnabledStar(i); });
  }

  engine::GameObject& close = engine::CreateUiChild(panel, "ButtonClose", {480, 140}, {0, -200}).GetGameObject();
  close.AddComponent<engine::Image>();
  detail::ButtonLook(close, "Close");
  close.AddComponent<engine::Button>().onClick.Subscribe([] {
    if (VexoUiManager* manager = VexoUiManager::Instance()) manager->CloseAllGroup();
  });
}

}  // namespace

void RegisterDefaultUiTemplates() {
  engine::Resources::RegisterJsonType<VexoUiManagerSettings>("VexoUiManagerSettings");
  engine::Resources::RegisterJsonType<VexoUiWindowGroup>("VexoUiWindowGroup");
  engine::Resources::RegisterJsonType<VexoUiWindow>("VexoUiWindow");
  engine::Resources::RegisterJsonType<engine::Font>("Font");
  for (const char* star : {kStarEnabledSpriteName, kStarDisableSpriteName})
    engine::Resources::Register(star, std::make_shared<engine::Sprite>(star, 140, 140));
  engine::RegisterPrefab({kUiMainCanvasPrefabName, &BuildMainCanvas});
  engine::RegisterPrefab({kWindowReviewPrefabName, &BuildWindowReview});
}

}  // namespace vexo
