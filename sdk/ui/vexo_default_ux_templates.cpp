#include "sdk/ui/vexo_default_ux_templates.hpp"

#include <functional>
#include <memory>
#include <string>

#include "engine/assets/prefab_asset.hpp"
#include "engine/assets/resources.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/ui_elements.hpp"
#include "sdk/ui/vexo_default_ux_settings.hpp"
#include "sdk/ui/vexo_ui_toggle.hpp"

namespace vexo {
namespace {

constexpr engine::Vector2 kReferenceSize{1080, 1920};  // a portrait phone, in canvas pixels
constexpr int kWindowSortingOrder = 100;               // over the game's UI

using Settings = std::shared_ptr<VexoDefaultUxSettings>;

// The settings asset the controls act on; nullptr (controls left unwired) when there is none.
Settings FindSettings() { return engine::Resources::Load<VexoDefaultUxSettings>(VexoDefaultUxSettings::ResourceName); }

engine::GameObject& Child(engine::GameObject& parent, const std::string& name, engine::Vector2 position,
                          engine::Vector2 size) {
  auto& child = engine::GameObject::Create(name);
  child.GetTransform().SetParent(&parent.GetTransform(), false);
  auto& rect = child.AddComponent<engine::RectTransform>();
  rect.SetSizeDelta(size);
  rect.SetAnchoredPosition(position);
  child.AddComponent<engine::Image>();
  return child;
}

void AddButton(engine::GameObject& parent, const std::string& name, engine::Vector2 position,
               const Settings& settings, void (VexoDefaultUxSettings::*action)()) {
  auto& button = Child(parent, name, position, {480, 140}).AddComponent<engine::Button>();
  if (settings) button.onClick.Subscribe([settings, action] { ((*settings).*action)(); });
}

void AddToggle(engine::GameObject& parent, const std::string& name, engine::Vector2 position,
               const Settings& settings, void (VexoDefaultUxSettings::*action)(bool)) {
  engine::GameObject& go = Child(parent, name, position, {200, 100});
  auto& toggle = go.AddComponent<VexoUiToggle>();
  toggle.imageController = go.GetComponent<engine::Image>();
  toggle.onToggle = std::make_shared<engine::Sprite>("ToggleOn", 200, 100);
  toggle.offToggle = std::make_shared<engine::Sprite>("ToggleOff", 200, 100);
  toggle.stateToggle = true;
  toggle.imageController->SetSprite(toggle.onToggle);
  if (settings) toggle.handleState.AddPersistentListener([settings, action](bool on) { ((*settings).*action)(on); });
  go.AddComponent<engine::Button>().onClick.Subscribe([t = engine::Ref<VexoUiToggle>(&toggle)] { t->Click(); });
}

engine::GameObject& WindowRoot(engine::GameObject& root) {
  root.AddComponent<engine::Canvas>().sortingOrder = kWindowSortingOrder;
  root.AddComponent<engine::RectTransform>().SetSizeDelta(kReferenceSize);
  root.AddComponent<engine::Image>().SetColor({0, 0, 0, 0.6f});  // dims the game behind
  return Child(root, "Panel", {0, 0}, {900, 1000});
}

void BuildWindowSettings(engine::GameObject& root) {
  Settings settings = FindSettings();
  engine::GameObject& panel = WindowRoot(root);
  AddToggle(panel, VexoDefaultUxSettings::kToggleSoundName, {150, 300}, settings, &VexoDefaultUxSettings::SetStateSoundGame);
  AddToggle(panel, VexoDefaultUxSettings::kToggleVibroName, {150, 150}, settings,
            &VexoDefaultUxSettings::SetStateVibrationGame);
  AddButton(panel, "ButtonPrivacyPolicy", {0, -100}, settings, &VexoDefaultUxSettings::ClickOpenPrivacyPolicy);
  AddButton(panel, "ButtonClose", {0, -300}, settings, &VexoDefaultUxSettings::CloseWindowSettings);
}

void BuildWindowExitGame(engine::GameObject& root) {
  Settings settings = FindSettings();
  engine::GameObject& panel = WindowRoot(root);
  AddButton(panel, "ButtonExit", {0, 0}, settings, &VexoDefaultUxSettings::ExitGame);
  AddButton(panel, "ButtonClose", {0, -200}, settings, &VexoDefaultUxSettings::CloseWindowExitGame);
}

void RegisterPrefab(engine::Prefab prefab) {
  std::string name = prefab.name;
  engine::Resources::Register(std::move(name), std::make_shared<engine::PrefabAsset>(std::move(prefab)));
}

}  // namespace

void RegisterDefaultUxTemplates() {
  engine::Resources::RegisterJsonType<VexoDefaultUxSettings>("VexoDefaultUxSettings");
  RegisterPrefab({kWindowSettingsPrefabName, &BuildWindowSettings});
  RegisterPrefab({kWindowExitGamePrefabName, &BuildWindowExitGame});
}

}  // namespace vexo
