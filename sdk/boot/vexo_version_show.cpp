#include "sdk/boot/vexo_version_show.hpp"

#include "engine/app/application.hpp"
#include "sdk/boot/vexo_game_core.hpp"
#include "sdk/boot/vexo_game_settings.hpp"
#include "sdk/boot/vexo_game_settings_cloud.hpp"

namespace vexo {

void VexoVersionShow::OnCreate() { Init().BindTo(*this).Forget(); }

engine::Task<void> VexoVersionShow::Init() {
  _text = GetComponent<engine::Text>();
  co_await VexoSingleton<VexoGameSettings>::WaitInstance();
  // The label reads the settings asset (through the cloud singleton): wait until it is loaded too, as
  // a missing prerequisite is waited for. It is loaded before the settings singleton's first frame.
  co_await engine::WaitUntil([] {
    VexoGameSettings* settings = VexoSingleton<VexoGameSettings>::StoredInstance();
    return settings != nullptr && settings->vexoGameSettingsSo != nullptr;
  });
  VexoGameSettingsCloud::ConfigUpdated += VexoDelegate<>::Bind(this, &VexoVersionShow::ConfigUpdated);
  UpdateUi();
}

void VexoVersionShow::UpdateUi() {
  VexoGameSettingsCloud* cloud = VexoGameSettingsCloud::Instance();
  if (cloud == nullptr) return;
  std::string text = "v" + engine::Application::Version() + "-" + cloud->AbGroup() + " " +
                     (cloud->HasNewAppVersion() ? kUpdateText : "") + " " + (VexoGameCore::isDebugBuild ? kDebugText : "");
  _text->SetText(std::move(text));
}

void VexoVersionShow::OnDestroyed() {
  VexoGameSettingsCloud::ConfigUpdated -= VexoDelegate<>::Bind(this, &VexoVersionShow::ConfigUpdated);
}

}  // namespace vexo
