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

// A UI child centred on its parent at `position` (canvas pixels from the parent's centre).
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

// A caption filling its parent; it does not catch the pointer, so a tap on it reaches the control.
void Caption(engine::GameObject& parent, const std::string& text) {
  auto& go = engine::GameObject::Create("Text");
  go.GetTransform().SetParent(&parent.GetTransform(), false);
  auto& rect = go.AddComponent<engine::RectTransform>();
  rect.SetAnchors({0, 0}, {1, 1});
  rect.SetSizeDelta({0, 0});
  auto& label = go.AddComponent<engine::Text>();
  label.SetText(text);
  label.raycastTarget = false;
}

void AddButton(engine::GameObject& parent, const std::string& name, const std::string& caption,
               engine::Vector2 position, const Settings& settings, void (VexoDefaultUxSettings::*action)()) {
  engine::GameObject& go = Child(parent, name, position, {480, 140});
  Caption(go, caption);
  auto& button = go.AddComponent<engine::Button>();
  if (settings) button.onClick.Subscribe([settings, action] { ((*settings).*action)(); });
}

void AddToggle(engine::GameObject& parent, const std::string& name, const std::string& caption,
               engine::Vector2 position, const Settings& settings, void (VexoDefaultUxSettings::*action)(bool)) {
  Caption(Child(parent, name + "Label", {position.x - 330, position.y}, {400, 100}), caption);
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

// A full-screen canvas of its own (the windows' parent is a plain object), laid out on the 1080 x 1920
// reference screen and scaled by width, with a dimmed backdrop that takes every tap beside the panel.
engine::GameObject& WindowRoot(engine::GameObject& root, engine::Vector2 panelSize) {
  root.AddComponent<engine::RectTransform>();
  root.AddComponent<engine::Canvas>().sortingOrder = kWindowSortingOrder;
  root.AddComponent<engine::CanvasScaler>().referenceResolution = kReferenceSize;
  root.AddComponent<engine::Image>().SetColor({0, 0, 0, 0.6f});  // dims the game behind
  return Child(root, "Panel", {0, 0}, panelSize);
}

void BuildWindowSettings(engine::GameObject& root) {
  Settings settings = FindSettings();
  engine::GameObject& panel = WindowRoot(root, {900, 1000});
  Caption(Child(panel, "Title", {0, 400}, {800, 120}), "Settings");
  AddToggle(panel, VexoDefaultUxSettings::kToggleSoundName, "Sound", {150, 220}, settings,
            &VexoDefaultUxSettings::SetStateSoundGame);
  AddToggle(panel, VexoDefaultUxSettings::kToggleVibroName, "Vibration", {150, 70}, settings,
            &VexoDefaultUxSettings::SetStateVibrationGame);
  AddButton(panel, "ButtonPrivacyPolicy", "Privacy policy", {0, -130}, settings,
            &VexoDefaultUxSettings::ClickOpenPrivacyPolicy);
  AddButton(panel, "ButtonClose", "Close", {0, -330}, settings, &VexoDefaultUxSettings::CloseWindowSettings);
}

void BuildWindowExitGame(engine::GameObject& root) {
  Settings settings = FindSettings();
  engine::GameObject& panel = WindowRoot(root, {900, 700});
  Caption(Child(panel, "Title", {0, 220}, {800, 120}), "Exit the game?");
  AddButton(panel, "ButtonExit", "Exit", {0, 20}, settings, &VexoDefaultUxSettings::ExitGame);
  AddButton(panel, "ButtonClose", "Close", {0, -180}, settings, &VexoDefaultUxSettings::CloseWindowExitGame);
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
