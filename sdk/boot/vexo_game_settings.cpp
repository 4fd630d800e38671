#include "sdk/boot/vexo_game_settings.hpp"

#include "engine/app/application.hpp"
#include "engine/assets/resources.hpp"
#include "platform/services/online_services.hpp"
#include "platform/services/services_task.hpp"
#include "sdk/foundation/vexo_log.hpp"

namespace vexo {

engine::Color VexoGameSettings::SplashScreenColor() const {
  return vexoGameSettingsSo ? vexoGameSettingsSo->splashScreenColor : engine::Color{0, 0, 0, 0};
}

std::string VexoGameSettings::AppVersion() const { return engine::Application::Version(); }

void VexoGameSettings::OnStart() {
  VexoSingleton::OnStart();
  // A resource of another type throws here: OnStart ends before the services start, as it should.
  vexoGameSettingsSo = engine::Resources::Load<VexoGameSettingsSo>(VexoGameSettingsSo::ResourceName);
  if (!vexoGameSettingsSo) VexoLog::LogError("VexoGameSettings", "VexoSettings Not Loaded == null");
  InitEngine().BindTo(*this).Forget();
}

engine::Task<void> VexoGameSettings::InitEngine() {
  try {
    co_await engine::SwitchToThreadPool();
    co_await engine::DelayFrame(10);  // resumes on the main thread
    co_await platform::AwaitOperation(platform::OnlineServices::Get().InitializeAsync());
  } catch (const std::exception& e) {
    VexoLog::LogException(e);
  }
}

}  // namespace vexo
