/*
 * Answers configuration questions by asking the service on each call; only the settings asset is
 * cached. The optional fetch cycle goes from FetchConfigs to RunFetch, then through
 * OnConfigFetchCompleted to Refetch, which calls FetchConfigs again. A successful fetch clears its
 * pending flag only through OnConfigFetchCompleted, so the service's event has to be routed there,
 * for example by ListenToFetchCompleted, before the cycle can repeat.
 */
#include "sdk/boot/vexo_game_settings_cloud.hpp"

#include <chrono>
#include <stdexcept>

#include "engine/app/application.hpp"
#include "engine/core/guard.hpp"
#include "platform/services/services_task.hpp"
#include "sdk/boot/vexo_loader.hpp"
#include "sdk/boot/vexo_version_check.hpp"
#include "sdk/foundation/vexo_log.hpp"

namespace vexo {
namespace {

const platform::RuntimeConfig& AppConfig() { return platform::RemoteConfigService::Get().AppConfig(); }

}  // namespace

void VexoGameSettingsCloud::SubsystemRegistration() {
  VexoLoader::Append<VexoLoader::Action>(VexoLoader::SystemsInitializeFuncListFirstPriority,
                                         [] { VexoSingleton<VexoGameSettingsCloud>::InstantiateSingleton(true); });
}

void VexoGameSettingsCloud::OnCreate() {
  VexoSingleton::OnCreate();
  VexoGameSettings* settings = VexoGameSettings::Instance();
  // The settings singleton must already exist, which VexoGameCore::InitSystems arranges before the
  // loader's lists matter.
  if (settings == nullptr) throw engine::MissingReferenceError("VexoGameSettingsCloud: there is no VexoGameSettings");
  _vexoGameSettings = settings;
  _vexoGameSettingsSo = settings->vexoGameSettingsSo;
}

const VexoGameSettingsSo& VexoGameSettingsCloud::SettingsAsset() const {
  if (!_vexoGameSettingsSo) {
    VexoGameSettings* settings = _vexoGameSettings.TryGet();
    // The reference taken in OnCreate is tried first; the static instance is used only when that
    // reference no longer leads to an object.
    if (settings == nullptr && VexoGameSettings::HasInstance()) settings = VexoGameSettings::StoredInstance();
    if (settings != nullptr) _vexoGameSettingsSo = settings->vexoGameSettingsSo;
  }
  if (!_vexoGameSettingsSo)
    throw std::logic_error(std::string("VexoGameSettingsCloud: the settings asset \"") + VexoGameSettingsSo::ResourceName +
                           "\" is not loaded");
  // Once found, the shared pointer is kept, so later calls skip the lookup and the asset stays
  // alive with this component.
  return *_vexoGameSettingsSo;
}

std::string VexoGameSettingsCloud::GetString(std::string_view key, std::string_view defaultValue) const {
  return AppConfig().GetString(key, defaultValue);
}
bool VexoGameSettingsCloud::GetBool(std::string_view key, bool defaultValue) const {
  return AppConfig().GetBool(key, defaultValue);
}
float VexoGameSettingsCloud::GetFloat(std::string_view key, float defaultValue) const {
  return AppConfig().GetFloat(key, defaultValue);
}
int VexoGameSettingsCloud::GetInt(std::string_view key, int defaultValue) const {
  return AppConfig().GetInt(key, defaultValue);
}
int64_t VexoGameSettingsCloud::GetLong(std::string_view key, int64_t defaultValue) const {
  return AppConfig().GetLong(key, defaultValue);
}
std::string VexoGameSettingsCloud::GetJson(std::string_view key, std::string_view defaultValue) const {
  return AppConfig().GetJson(key, defaultValue);
}
bool VexoGameSettingsCloud::HasKey(std::string_view key) const { return AppConfig().HasKey(key); }
std::vector<std::string> VexoGameSettingsCloud::GetKeys() const { return AppConfig().GetKeys(); }

std::string VexoGameSettingsCloud::GetUrl(VexoGameSettingsSo::UrlType type) const {
  // The pair is the remote key and the asset's link, so a remote value overrides the link built
  // into the asset.
  auto [key, link] = SettingsAsset().GetUrl(type);
  return GetString(key, link);
}

std::string VexoGameSettingsCloud::VersionKey() const {
  const VexoGameSettingsSo& asset = SettingsAsset();
  const char* key = nullptr;
  switch (engine::Application::Platform()) {
    case engine::RuntimePlatform::IPhonePlayer: key = kVersionKeyIos; break;
    case engine::RuntimePlatform::Android:
      if (!asset.isAltStoreAndroid) key = kVersionKeyAndroid;
      break;
    // The editors use the Android key whatever isAltStoreAndroid says; the flag matters only in
    // the Android case above.
    case engine::RuntimePlatform::OSXEditor:
    case engine::RuntimePlatform::WindowsEditor:
    case engine::RuntimePlatform::LinuxEditor: key = kVersionKeyAndroid; break;
    case engine::RuntimePlatform::LinuxPlayer: break;
  }
  if (key == nullptr) return {};
  // With the prefix "abc" the iPhone key is "abc.vexo.version.ios"; an empty prefix adds no
  // leading point.
  return asset.gameprefix.empty() ? std::string(key) : asset.gameprefix + "." + key;
}

bool VexoGameSettingsCloud::HasNewAppVersion() const {
  std::string key = VersionKey();
  if (key.empty()) return false;
  const std::string& running = engine::Application::Version();
  // The running version is the default, so a missing remote value compares as equal and reports
  // nothing new. With 1.2.0 running, a remote 1.3.0 gives true, while 1.2.0 or 1.1.0 gives false.
  std::string remote = GetString(key, running);
  return !VexoVersionCheck::LessThanOrEqual(remote, running);
}

void VexoGameSettingsCloud::FetchConfigs() {
  if (_fetchConfigsStarted) return;
  // Set before the task starts: if RunFetch fails straight away it clears the flag, and setting it
  // afterwards would leave it stuck at true.
  _fetchConfigsStarted = true;
  RunFetch().BindTo(*this).Forget();
}

engine::Task<void> VexoGameSettingsCloud::RunFetch() {
  try {
    co_await platform::AwaitOperation(
        platform::RemoteConfigService::Get().FetchConfigsAsync(userAttributes{}.ToJson(), appAttributes{}.ToJson()));
  } catch (const std::exception& e) {
    // A refused or failed fetch leaves nothing pending, so a later request may try again.
    _fetchConfigsStarted = false;
    VexoLog::LogException(e);
  }
}

void VexoGameSettingsCloud::OnConfigFetchCompleted(const platform::ConfigResponse& /*response*/) {
  // Cleared before the event is raised, so a subscriber that calls FetchConfigs can start a new
  // fetch.
  _fetchConfigsStarted = false;
  // A failing subscriber is logged; the refetch is still scheduled.
  engine::Guarded([] { ConfigUpdated.Invoke(); });
  if (_refetchScheduled) return;
  _refetchScheduled = true;
  Refetch().BindTo(*this).Forget();
}

engine::Task<void> VexoGameSettingsCloud::Refetch() {
  co_await engine::DelaySeconds(kRefetchSeconds);
  // Cleared before the fetch, so that its completion can schedule the next refetch.
  _refetchScheduled = false;
  FetchConfigs();
}

void VexoGameSettingsCloud::ListenToFetchCompleted() {
  if (_listening) return;
  _listening = true;
  // The handler is not unsubscribed here and may run after this component is gone, so it holds a
  // Ref and tests it instead of capturing `this`.
  engine::Ref<VexoGameSettingsCloud> self(this);
  platform::RemoteConfigService::Get().FetchCompleted.Subscribe([self](const platform::ConfigResponse& response) {
    if (VexoGameSettingsCloud* cloud = self.TryGet()) cloud->OnConfigFetchCompleted(response);
  });
}

}  // namespace vexo
