#pragma once
// The SDK's typed view of remote configuration, and what it derives: the player's A/B group, whether a
// newer version of the game is published, and the links of the game's buttons.
//
// Every getter asks the remote-configuration service at the time of the call (the configuration that
// the interstitial pacer's fetch filled), with the caller's default when the service has no value. The
// remote keys of the links and their default links come from the settings asset "VexoGameSettings",
// taken in OnCreate; the version check, links and update button need it (after the loader's
// first-priority systems it is always there). Main thread, except ConfigUpdated's subscribe and
// unsubscribe, which are atomic.
//
// The singleton carries a fetch of its own (FetchConfigs, with a refetch 300 s of game time after each
// completion) that nothing in the SDK starts; a game may start it and route the service's
// fetch-completed event to OnConfigFetchCompleted with ListenToFetchCompleted.
#include <cstdint>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/event.hpp"
#include "engine/task/task.hpp"
#include "platform/services/remote_config_service.hpp"
#include "sdk/analytics/vexo_atomic_event.hpp"
#include "sdk/boot/vexo_game_settings.hpp"
#include "sdk/boot/vexo_game_settings_so.hpp"
#include "sdk/foundation/vexo_singleton.hpp"

namespace vexo {

class VexoGameSettingsCloud : public VexoSingleton<VexoGameSettingsCloud> {
 public:
  // The user and app attributes of a fetch: no fields, nothing is sent in them.
  struct userAttributes {
    nlohmann::json ToJson() const { return nlohmann::json::object(); }
  };
  struct appAttributes {
    nlohmann::json ToJson() const { return nlohmann::json::object(); }
  };

  static constexpr const char* kAbGroupKey = "vexo.ABGroup";
  static constexpr const char* kAbGroupDefault = "U";
  static constexpr const char* kVersionKeyIos = "vexo.version.ios";
  static constexpr const char* kVersionKeyAndroid = "vexo.version.android";
  static constexpr double kRefetchSeconds = 300;  // after each completed fetch of its own, game time

  // The remote values were refreshed. Handlers may be added and removed from any thread.
  static inline VexoAtomicEvent<> ConfigUpdated;

  // Registration stage: appends the creation under the singleton root to the first-priority list.
  static void SubsystemRegistration();

  // The service's current value of `key` in the application configuration, or the default.
  std::string GetString(std::string_view key, std::string_view defaultValue) const;
  bool GetBool(std::string_view key, bool defaultValue) const;
  float GetFloat(std::string_view key, float defaultValue) const;
  int GetInt(std::string_view key, int defaultValue) const;
  int64_t GetLong(std::string_view key, int64_t defaultValue) const;
  std::string GetJson(std::string_view key, std::string_view defaultValue) const;
  bool HasKey(std::string_view key) const;
  std::vector<std::string> GetKeys() const;

  std::string AbGroup() const { return GetString(kAbGroupKey, kAbGroupDefault); }
  // The remote link of a type, with the asset's link as default; a type outside the enumeration
  // gives the site.
  std::string GetUrl(VexoGameSettingsSo::UrlType type) const;
  // True exactly when the published version for this platform is greater than the running one. False
  // on an alternative-store Android build and on platforms other than iPhone, Android and the editors.
  bool HasNewAppVersion() const;
  bool IsAltStoreAndroid() const { return SettingsAsset().isAltStoreAndroid; }
  // "vexo.version.ios" / "vexo.version.android" with the asset's gameprefix and a point before it;
  // empty on the platforms without a version check (and on an alternative-store Android build).
  std::string VersionKey() const;

  // The fetch of its own: runs only while none of its own is pending; a failure is logged as an
  // exception (and nothing is pending after it).
  void FetchConfigs();
  // Completion: nothing pending, ConfigUpdated raised, and a refetch 300 s of game time later (one
  // refetch scheduled at a time).
  void OnConfigFetchCompleted(const platform::ConfigResponse& response);
  // Routes the service's fetch-completed event to OnConfigFetchCompleted for as long as this
  // component lives (a second call does nothing).
  void ListenToFetchCompleted();

  bool FetchConfigsStarted() const { return _fetchConfigsStarted; }

 protected:
  void OnCreate() override;

 private:
  // The settings asset taken in OnCreate; taken again from the settings singleton when it was not
  // loaded then. Throws std::logic_error when there still is none.
  const VexoGameSettingsSo& SettingsAsset() const;
  engine::Task<void> RunFetch();
  engine::Task<void> Refetch();

  bool _fetchConfigsStarted = false;  // a fetch of its own is pending
  engine::Ref<VexoGameSettings> _vexoGameSettings;
  mutable std::shared_ptr<VexoGameSettingsSo> _vexoGameSettingsSo;
  bool _refetchScheduled = false;
  bool _listening = false;
};

}  // namespace vexo
