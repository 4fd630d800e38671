/*
 * Turns a button press into at most one opened link, chosen by the platform at run time; the links
 * and the new-version test both come from the cloud settings singleton.
 */
#include "sdk/boot/vexo_update_game_button.hpp"

#include "engine/app/application.hpp"
#include "sdk/boot/vexo_game_settings_cloud.hpp"

namespace vexo {

void VexoUpdateGameButton::OpenUpdate() {
  VexoGameSettingsCloud* cloud = VexoGameSettingsCloud::Instance();
  if (cloud == nullptr || !cloud->HasNewAppVersion()) return;
  using engine::RuntimePlatform;
  using UrlType = VexoGameSettingsSo::UrlType;
  switch (engine::Application::Platform()) {
    case RuntimePlatform::IPhonePlayer: engine::Application::OpenURL(cloud->GetUrl(UrlType::UpdateIos)); break;
    case RuntimePlatform::Android:
      // With IsAltStoreAndroid() true the press opens nothing; the editor cases below skip this
      // test.
      if (!cloud->IsAltStoreAndroid()) engine::Application::OpenURL(cloud->GetUrl(UrlType::UpdateAndroid));
      break;
    case RuntimePlatform::OSXEditor:
    case RuntimePlatform::WindowsEditor:
    case RuntimePlatform::LinuxEditor: engine::Application::OpenURL(cloud->GetUrl(UrlType::UpdateAndroid)); break;
    case RuntimePlatform::LinuxPlayer: break;
  }
}

}  // namespace vexo
