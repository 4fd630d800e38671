#include "sdk/ui/vexo_default_ui_templates.hpp"

#include <memory>

#include "engine/assets/prefab_asset.hpp"
#include "engine/assets/resources.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/font.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/ui_elements.hpp"
#include "sdk/ui/vexo_ui_manager_settings.hpp"

namespace vexo {
namespace {

constexpr engine::Vector2 kReferenceSize{1080, 1920};  // a portrait phone, in canvas pixels

void BuildMainCanvas(engine::GameObject& root) {
  root.AddComponent<engine::Canvas>();
  root.AddComponent<engine::RectTransform>().SetSizeDelta(kReferenceSize);
}

void BuildWindowReview(engine::GameObject& root) {
  root.AddComponent<engine::RectTransform>().SetSizeDelta(kReferenceSize);
  root.AddComponent<engine::Image>().SetColor({0, 0, 0, 0.6f});
}

void RegisterPrefab(engine::Prefab prefab) {
  std::string name = prefab.name;
  engine::Resources::Register(std::move(name), std::make_shared<engine::PrefabAsset>(std::move(prefab)));
}

}  // namespace

void RegisterDefaultUiTemplates() {
  engine::Resources::RegisterJsonType<VexoUiManagerSettings>("VexoUiManagerSettings");
  engine::Resources::RegisterJsonType<VexoUiWindowGroup>("VexoUiWindowGroup");
  engine::Resources::RegisterJsonType<VexoUiWindow>("VexoUiWindow");
  engine::Resources::RegisterJsonType<engine::Font>("Font");
  RegisterPrefab({kUiMainCanvasPrefabName, &BuildMainCanvas});
  RegisterPrefab({kWindowReviewPrefabName, &BuildWindowReview});
}

}  // namespace vexo
