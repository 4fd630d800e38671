/*
 * Registers the settings asset's JSON type, the two toggle sprites and the builders of the stock
 * windows. A builder looks up the settings asset, lays out a full-screen root with a centred
 * panel, then adds captions, buttons and toggles whose taps end in member functions of that asset.
 * The asset names these templates and the builders load the asset, so registration has to come
 * before either is loaded.
 */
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
#include "sdk/ui/vexo_ui_templates_internal.hpp"
#include "sdk/ui/vexo_ui_toggle.hpp"

namespace vexo {
namespace {

using detail::Caption;
using detail::kWindowSortingOrder;

using Settings = std::shared_ptr<VexoDefaultUxSettings>;

// The settings asset the controls act on; nullptr (controls left unwired) when there is none.
Settings FindSettings() { return engine::Resources::Load<VexoDefaultUxSettings>(VexoDefaultUxSettings::ResourceName); }

// A UI child with an Image, centred on its parent at `position`.
engine::GameObject& Child(engine::GameObject& parent, const std::string& name, engine::Vector2 position,
                          engine::Vector2 size) {
  engine::GameObject& child = engine::CreateUiChild(parent, name, size, position).GetGameObject();
  child.AddComponent<engine::Image>();
  return child;
}

void AddButton(engine::GameObject& parent, const std::string& name, const std::string& caption,
               engine::Vector2 position, const Settings& settings, void (VexoDefaultUxSettings::*action)()) {
  engine::GameObject& go = Child(parent, name, position, {480, 140});
  detail::ButtonLook(go, caption);
  auto& button = go.AddComponent<engine::Button>();
  // The copied shared_ptr keeps the asset alive as long as the subscription; with no asset the
  // button is drawn but does nothing.
  if (settings) button.onClick.Subscribe([settings, action] { ((*settings).*action)(); });
}

void AddToggle(engine::GameObject& parent, const std::string& name, const std::string& caption,
               engine::Vector2 position, const Settings& settings, void (VexoDefaultUxSettings::*action)(bool)) {
  // The label's centre lies 330 left of the toggle's: for x 150 it is at -180 and spans -380 to
  // 20, while the 200-wide toggle spans 50 to 250, leaving a gap of 30.
  Caption(Child(parent, name + "Label", {position.x - 330, position.y}, {400, 100}), caption);
  engine::GameObject& go = Child(parent, name, position, {200, 100});
  auto& toggle = go.AddComponent<VexoUiToggle>();
  toggle.imageController = go.GetComponent<engine::Image>();
  toggle.onToggle = engine::Resources::Load<engine::Sprite>(kToggleOnSpriteName);
  toggle.offToggle = engine::Resources::Load<engine::Sprite>(kToggleOffSpriteName);
  // State and sprite are written directly, without SetStateToggle, and before the listener is
  // added, so building a window saves nothing and leaves the switches alone.
  toggle.stateToggle = true;
  toggle.imageController->SetSprite(toggle.onToggle);
  // Persistent, so RemoveAllListeners, which drops run-time listeners only, leaves this wiring in
  // place.
  if (settings) toggle.handleState.AddPersistentListener([settings, action](bool on) { ((*settings).*action)(on); });
  go.AddComponent<engine::Button>().onClick.Subscribe([t = engine::Ref<VexoUiToggle>(&toggle)] { t->Click(); });
}

// A full-screen canvas of its own (the windows' parent is a plain object), laid out on the 1080 x 1920
// reference screen and scaled to fit the screen, with a dimmed backdrop that takes every tap beside the panel.
engine::GameObject& WindowRoot(engine::GameObject& root, engine::Vector2 panelSize) {
  root.AddComponent<engine::RectTransform>();
  root.AddComponent<engine::Canvas>().sortingOrder = kWindowSortingOrder;
  detail::AddWindowScaler(root);
  root.AddComponent<engine::Image>().SetColor({0, 0, 0, 0.6f});  // dims the game behind
  return Child(root, "Panel", {0, 0}, panelSize);
}

void BuildWindowSettings(engine::GameObject& root) {
  Settings settings = FindSettings();
  engine::GameObject& panel = WindowRoot(root, {900, 1000});
  Caption(Child(panel, "Title", {0, 400}, {800, 120}), "Settings");
  // The name constants are the ones InitWindow searches for; another name here would leave the
  // toggle out of step with the saved switch.
  AddToggle(panel, VexoDefaultUxSettings::kToggleSoundName, "Sound", {150, 220}, settings,
            &VexoDefaultUxSettings::SetStateSoundGame);
  AddToggle(panel, VexoDefaultUxSettings::kToggleVibroName, "Vibration", {150, 70}, settings,
            &VexoDefaultUxSettings::SetStateVibrationGame);
  AddButton(panel, "ButtonPrivacyPolicy", "Privacy policy", {0, -130}, settings,
            &VexoDefaultUxSettings::ClickOpenPrivacyPolicy);
  // Buttons are 140 high: this one spans -400 to -260, 60 clear of the privacy button (-200 to
  // -60) and inside the panel's edge at -500.
  AddButton(panel, "ButtonClose", "Close", {0, -330}, settings, &VexoDefaultUxSettings::CloseWindowSettings);
}

void BuildWindowExitGame(engine::GameObject& root) {
  Settings settings = FindSettings();
  engine::GameObject& panel = WindowRoot(root, {900, 700});
  Caption(Child(panel, "Title", {0, 220}, {800, 120}), "Exit the game?");
  AddButton(panel, "ButtonExit", "Exit", {0, 20}, settings, &VexoDefaultUxSettings::ExitGame);
  // Hides the window without destroying it, so the same object can be shown again.
  AddButton(panel, "ButtonClose", "Close", {0, -180}, settings, &VexoDefaultUxSettings::CloseWindowExitGame);
}

}  // namespace

void RegisterDefaultUxTemplates() {
  engine::Resources::RegisterJsonType<VexoDefaultUxSettings>("VexoDefaultUxSettings");
  // 200 x 100 matches the toggle's size in AddToggle, which loads the sprites by these names.
  for (const char* sprite : {kToggleOnSpriteName, kToggleOffSpriteName})
    engine::Resources::Register(sprite, std::make_shared<engine::Sprite>(sprite, 200, 100));
  engine::RegisterPrefab({kWindowSettingsPrefabName, &BuildWindowSettings});
  engine::RegisterPrefab({kWindowExitGamePrefabName, &BuildWindowExitGame});
}

}  // namespace vexo
