/*
 * Ties text names to the C++ types, member pointers and member functions of the start-up
 * components, so that scene and template files can refer to them. Everything goes into the
 * registry passed in, and the function keeps no state of its own. The strings are the contract
 * with those files: a member can be renamed in C++ by changing only its pointer here, while a
 * changed string no longer matches files that use the old one.
 */
#include "sdk/boot/boot_components.hpp"

#include "engine/render/camera.hpp"
#include "engine/scene/engine_components.hpp"
#include "sdk/boot/vexo_http_open_button.hpp"
#include "sdk/boot/vexo_loader.hpp"
#include "sdk/boot/vexo_packet.hpp"
#include "sdk/boot/vexo_splash_screen.hpp"
#include "sdk/boot/vexo_update_game_button.hpp"
#include "sdk/boot/vexo_version_show.hpp"
#include "sdk/foundation/qo_draw_gizmo.hpp"
#include "sdk/foundation/vexo_destroy_on_start.hpp"
#include "sdk/foundation/vexo_disable_on_start.hpp"

namespace vexo {

void RegisterBootComponents(engine::ComponentRegistry& r) {
  using UrlType = VexoGameSettingsSo::UrlType;
  // The names are written out by hand, so an enumerator added to UrlType has no text name until a
  // pair is added here.
  r.RegisterEnum<UrlType>({{"Site", UrlType::Site},
                           {"UpdateAndroid", UrlType::UpdateAndroid},
                           {"UpdateIos", UrlType::UpdateIos},
                           {"Merch", UrlType::Merch},
                           {"YouTube", UrlType::YouTube},
                           {"Discord", UrlType::Discord},
                           {"TicTok", UrlType::TicTok},
                           {"Instagram", UrlType::Instagram}});
  r.Register<VexoVersionShow>("VexoVersionShow");
  r.Register<VexoHttpOpenButton>("VexoHttpOpenButton")
      .Field("urlType", &VexoHttpOpenButton::type)  // "type" names the component in a file
      .Field("button", &VexoHttpOpenButton::button)
      .Method("OpenUrl", &VexoHttpOpenButton::OpenUrl);
  // Only the method is listed; no field of this component can be set by name through this entry.
  r.Register<VexoUpdateGameButton>("VexoUpdateGameButton").Method("OpenUpdate", &VexoUpdateGameButton::OpenUpdate);
  r.Register<VexoLoader>("VexoLoader")
      .Field("packetLoader", &VexoLoader::packetLoader)
      .Field("coreCamera", &VexoLoader::coreCamera);
  r.Register<VexoSplashScreen>("VexoSplashScreen")
      .Field("logoDelay", &VexoSplashScreen::logoDelay)
      .Field("logoImage", &VexoSplashScreen::logoImage)
      .Field("logoAnimate", &VexoSplashScreen::logoAnimate)
      .Field("isDebugLog", &VexoSplashScreen::isDebugLog)
      .Field("speedLoadLogo", &VexoSplashScreen::speedLoadLogo)
      .Field("textLoaded", &VexoSplashScreen::textLoaded)
      .Field("spinnerProgress", &VexoSplashScreen::spinnerProgress)
      .Field("spriteProgress", &VexoSplashScreen::spriteProgress)
      .Field("speedUpdateSpinner", &VexoSplashScreen::speedUpdateSpinner);
  r.Register<VexoSplashScreenController>("VexoSplashScreenController")
      .Field("settingsSo", &VexoSplashScreenController::settingsSo)
      .Field("splashScreenCamera", &VexoSplashScreenController::splashScreenCamera)
      .Field("prefabWindowLoaded", &VexoSplashScreenController::prefabWindowLoaded);
  // The string has to match the spelling used in files that set this field, so change it only
  // together with them.
  r.Register<VexoStartSplashController>("VexoStartSplashController").Field("backgroud", &VexoStartSplashController::backgroud);
  // This entry and the next two register the component name alone, with no fields or methods.
  r.Register<QODrawGizmo>("QODrawGizmo");
  r.Register<VexoDestroyOnStart>("VexoDestroyOnStart");
  r.Register<VexoDisableOnStart>("VexoDisableOnStart");
}

}  // namespace vexo
