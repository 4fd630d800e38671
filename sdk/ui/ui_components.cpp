#include "sdk/ui/ui_components.hpp"

#include <memory>

#include "engine/assets/prefab_asset.hpp"
#include "engine/scene/engine_components.hpp"
#include "sdk/ui/vexo_custom_ui_elements.hpp"
#include "sdk/ui/vexo_default_ux_settings.hpp"
#include "sdk/ui/vexo_element_user_setup.hpp"
#include "sdk/ui/vexo_fps.hpp"
#include "sdk/ui/vexo_on_off_ui.hpp"
#include "sdk/ui/vexo_settings_ui.hpp"
#include "sdk/ui/vexo_show_hide_canvas_group.hpp"
#include "sdk/ui/vexo_tab_bar_navigation.hpp"
#include "sdk/ui/vexo_ui_element.hpp"
#include "sdk/ui/vexo_ui_manager_settings.hpp"
#include "sdk/ui/vexo_ui_text.hpp"
#include "sdk/ui/vexo_ui_toggle.hpp"
#include "sdk/ui/vexo_ui_window.hpp"
#include "sdk/ui/vexo_ui_window_review.hpp"

namespace engine {
vexo::VexoTab FieldCodec<vexo::VexoTab>::Parse(const JsonReader& r, const ParseContext& c) {
  CheckKeys(r, {"iconTab", "nameTab", "window"});
  vexo::VexoTab tab;
  r.Field("iconTab", tab.iconTab);
  r.Field("nameTab", tab.nameTab);
  if (r.Has("window") && !r.Member("window").Value().is_null()) {
    auto window = std::make_shared<vexo::VexoUiWindow>();
    window->prefabWindow = std::make_shared<PrefabAsset>(FieldCodec<Prefab>::Parse(r.Member("window"), c));
    window->name = window->prefabWindow->name;
    tab.window = std::move(window);
  }
  return tab;
}

FieldCodec<vexo::Tab>::Parsed FieldCodec<vexo::Tab>::Parse(const JsonReader& r, const ParseContext& c) {
  CheckKeys(r, {"button", "activationObject"});
  return {FieldCodec<Ref<Image>>::Parse(r.Member("button"), c),
          FieldCodec<Ref<Transform>>::Parse(r.Member("activationObject"), c)};
}

vexo::Tab FieldCodec<vexo::Tab>::Resolve(const Parsed& p, const BuildContext& b) {
  return {FieldCodec<Ref<Image>>::Resolve(p.button, b), FieldCodec<Ref<Transform>>::Resolve(p.activationObject, b)};
}

FieldCodec<vexo::VexoTabBar>::Parsed FieldCodec<vexo::VexoTabBar>::Parse(const JsonReader& r, const ParseContext& c) {
  CheckKeys(r, {"enabledTab", "disableTab", "tabs"});
  Parsed p;
  r.Field("enabledTab", p.enabledTab);
  r.Field("disableTab", p.disableTab);
  if (r.Has("tabs")) p.tabs = FieldCodec<std::vector<vexo::Tab>>::Parse(r.Member("tabs"), c);
  return p;
}

vexo::VexoTabBar FieldCodec<vexo::VexoTabBar>::Resolve(const Parsed& p, const BuildContext& b) {
  vexo::VexoTabBar bar;
  bar.enabledTab = p.enabledTab;
  bar.disableTab = p.disableTab;
  for (const auto& tab : p.tabs) bar.tabs.push_back(FieldCodec<vexo::Tab>::Resolve(tab, b));
  return bar;
}

}  // namespace engine

namespace vexo {

void RegisterUiComponents(engine::ComponentRegistry& r) {
  r.Register<VexoUiWindowReview>("VexoUiWindowReview")
      .Field("stars", &VexoUiWindowReview::stars)
      .Field("starEnabled", &VexoUiWindowReview::starEnabled)
      .Field("starDisable", &VexoUiWindowReview::starDisable)
      .Method("ShowEnabledStar", &VexoUiWindowReview::ShowEnabledStar);
  r.Register<VexoTabBarNavigation>("VexoTabBarNavigation")
      .Field("currentIdPage", &VexoTabBarNavigation::currentIdPage)
      .Field("page", &VexoTabBarNavigation::page)
      .Field("content", &VexoTabBarNavigation::content)
      .Field("speedScroll", &VexoTabBarNavigation::speedScroll)
      .Field("speedDisableScroll", &VexoTabBarNavigation::speedDisableScroll)
      .Field("sensScroll", &VexoTabBarNavigation::sensScroll)
      .Field("contentTabBar", &VexoTabBarNavigation::contentTabBar)
      .Field("slider", &VexoTabBarNavigation::slider)
      .Field("tagCast", &VexoTabBarNavigation::tagCast)
      .Field("pagePrefab", &VexoTabBarNavigation::pagePrefab)
      .Field("tabPrefab", &VexoTabBarNavigation::tabPrefab)
      .Method("SetActiveWindow", &VexoTabBarNavigation::SetActiveWindow);
  r.Register<VexoTabUI>("VexoTabUI")
      .Field("iconsTab", &VexoTabUI::iconsTab)
      .Field("nameTab", &VexoTabUI::nameTab)
      .Method("Click", &VexoTabUI::Click);
  r.Register<VexoFps>("VexoFps").Field("refresh", &VexoFps::refresh);
  r.Register<VexoOnOffUi>("VexoOnOffUi")
      .Field("on", &VexoOnOffUi::on)
      .Field("off", &VexoOnOffUi::off)
      .Method("OnOff", &VexoOnOffUi::OnOff);
  r.Register<VexoShowHideCanvasGroup>("VexoShowHideCanvasGroup")
      .Field("showSpeed", &VexoShowHideCanvasGroup::showSpeed)
      .Field("hideSpeed", &VexoShowHideCanvasGroup::hideSpeed)
      .Method("Show", &VexoShowHideCanvasGroup::Show)
      .Method("Hide", &VexoShowHideCanvasGroup::Hide);
  r.Register<VexoUiToggle>("VexoUiToggle")
      .Field("imageController", &VexoUiToggle::imageController)
      .Field("onToggle", &VexoUiToggle::onToggle)
      .Field("offToggle", &VexoUiToggle::offToggle)
      .Field("stateToggle", &VexoUiToggle::stateToggle)
      .Method("Click", &VexoUiToggle::Click);
  r.Register<VexoUiElement>("VexoUiElement").Field("nameElements", &VexoUiElement::nameElements);
  r.Register<VexoUIText>("VexoUIText");
  r.Register<VexoCustomUiElements>("VexoCustomUiElements");
  r.Register<VexoSettingsUi>("VexoSettingsUi")
      .Field("prefabSetupElement", &VexoSettingsUi::prefabSetupElement)
      .Field("contentMenuSetup", &VexoSettingsUi::contentMenuSetup);
  r.Register<VexoElementUserSetup>("VexoElementUserSetup")
      .Field("nameSetup", &VexoElementUserSetup::nameSetup)
      .Field("toggle", &VexoElementUserSetup::toggle);

  // The settings assets' operations, for controls of files: {"asset": "VexoUiManagerSettings", ...}.
  r.RegisterAsset<VexoUiManagerSettings>("VexoUiManagerSettings")
      .Method("OpenReview", &VexoUiManagerSettings::OpenReview)
      .Method("ResultReview", &VexoUiManagerSettings::ResultReview);
  r.RegisterAsset<VexoDefaultUxSettings>("VexoDefaultUxSettings")
      .Method("OpenWindowSettings", &VexoDefaultUxSettings::OpenWindowSettings)
      .Method("CloseWindowSettings", &VexoDefaultUxSettings::CloseWindowSettings)
      .Method("OpenWindowExitGame", &VexoDefaultUxSettings::OpenWindowExitGame)
      .Method("CloseWindowExitGame", &VexoDefaultUxSettings::CloseWindowExitGame)
      .Method("ExitGame", &VexoDefaultUxSettings::ExitGame)
      .Method("SetStateSoundGame", &VexoDefaultUxSettings::SetStateSoundGame)
      .Method("SetStateVibrationGame", &VexoDefaultUxSettings::SetStateVibrationGame)
      .Method("ClickOpenPrivacyPolicy", &VexoDefaultUxSettings::ClickOpenPrivacyPolicy);
}

}  // namespace vexo
