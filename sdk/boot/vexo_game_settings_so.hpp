#pragma once
// The build's SDK settings asset, loaded from the resource store under "VexoGameSettings"
// (assets/resources/VexoGameSettings.json). Read-only at run time. The defaults are those of a newly
// made asset; the link fields default to the maker's web site, a setting of the build.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "engine/assets/asset.hpp"
#include "engine/assets/json_reader.hpp"
#include "engine/math/vector.hpp"

namespace vexo {

class VexoGameSettingsSo : public engine::Asset {
 public:
  enum class UrlType : int32_t { Site = 0, UpdateAndroid = 1, UpdateIos = 2, Merch = 3, YouTube = 4, Discord = 5, TicTok = 6, Instagram = 7 };

  // The splash scene that the game core loads and the loader unloads.
  static constexpr const char* SplashScreenSceneName = "[Vexo]SplashScreen";
  // The resource name of the build's settings asset.
  static constexpr const char* ResourceName = "VexoGameSettings";
  static constexpr const char* DefaultSiteUrl = "https://vexo.games";

  std::vector<std::string> gameScenes;         // level n plays entry (n - 1) modulo the count
  engine::Color splashScreenColor{0, 0, 0, 0};  // loader camera background while loading
  bool adEnabled = false;
  bool isAltStoreAndroid = false;
  bool debugConsoleInRelease = false;
  bool debugConsoleInDebug = true;
  std::string debugConsolePrefab;  // template names; empty: none
  bool fpsConsoleInRelease = false;
  bool fpsConsoleInDebug = true;
  std::string fpsConsolePrefab;
  bool vexoAnalyticsEnabled = false;
  std::string vexoAnalyticsPrefab;
  bool facebookEnabled = false;
  bool facebookInEditorEnabled = false;
  bool gameAnalyticsEnabled = false;
  bool gameAnalyticsInEditorEnabled = false;
  std::string gameAnalyticsPrefab;
  bool marloAnalyticsEnabled = false;
  bool marloAnalyticsInEditorEnabled = false;

  std::string urlSite = DefaultSiteUrl;
  std::string urlRemoteKeySite = "vexo.url.site";
  std::string urlUpdateAndroid = DefaultSiteUrl;
  std::string urlRemoteKeyUpdateAndroid = "vexo.version.android.updateurl";
  std::string urlUpdateIos = DefaultSiteUrl;
  std::string urlRemoteKeyUpdateIos = "vexo.version.ios.updateurl";
  std::string urlMerch = DefaultSiteUrl;
  std::string urlRemoteKeyMerch = "vexo.url.merch";
  std::string urlYoutube = DefaultSiteUrl;
  std::string urlRemoteKeyYoutube = "vexo.url.youtube";
  std::string urlDiscord = DefaultSiteUrl;
  std::string urlRemoteKeyDiscord = "vexo.url.discord";
  std::string urlTikTok = DefaultSiteUrl;
  std::string urlRemoteKeyTikTok = "vexo.url.tiktok";
  std::string urlInstagram = DefaultSiteUrl;
  std::string urlRemoteKeyInstagram = "vexo.url.instagram";
  std::string gameprefix;  // when set, goes with "." before the version keys

  // (remote key, default link) of a link type; any value outside the enumeration gives the site.
  std::pair<std::string, std::string> GetUrl(UrlType type) const;

  void Read(const engine::JsonReader& r);
};

}  // namespace vexo
