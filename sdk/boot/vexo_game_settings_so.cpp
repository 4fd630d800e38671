/*
 * Fills the settings from JSON and maps a link type to its remote key and default link. Each JSON
 * name equals the member it fills, and the strings read by Read are the ones GetUrl later hands
 * out as copies.
 */
#include "sdk/boot/vexo_game_settings_so.hpp"

#include <array>

namespace vexo {

std::pair<std::string, std::string> VexoGameSettingsSo::GetUrl(UrlType type) const {
  // Site leaves the switch and shares the final return with values outside the enumeration, such
  // as a cast from an unknown number.
  switch (type) {
    case UrlType::Site: break;
    // The key comes first and the link second; both are strings, so swapping them would still
    // compile.
    case UrlType::UpdateAndroid: return {urlRemoteKeyUpdateAndroid, urlUpdateAndroid};
    case UrlType::UpdateIos: return {urlRemoteKeyUpdateIos, urlUpdateIos};
    case UrlType::Merch: return {urlRemoteKeyMerch, urlMerch};
    case UrlType::YouTube: return {urlRemoteKeyYoutube, urlYoutube};
    case UrlType::Discord: return {urlRemoteKeyDiscord, urlDiscord};
    case UrlType::TicTok: return {urlRemoteKeyTikTok, urlTikTok};
    case UrlType::Instagram: return {urlRemoteKeyInstagram, urlInstagram};
  }
  return {urlRemoteKeySite, urlSite};
}

void VexoGameSettingsSo::Read(const engine::JsonReader& r) {
  r.Field("gameScenes", gameScenes);
  // The array starts with the current colour and is copied back only when Field returns true. The
  // order is r, g, b, a: [1, 0.5, 0, 1] gives r 1, g 0.5, b 0 and a 1.
  std::array<float, 4> colour{splashScreenColor.r, splashScreenColor.g, splashScreenColor.b, splashScreenColor.a};
  if (r.Field("splashScreenColor", colour)) splashScreenColor = {colour[0], colour[1], colour[2], colour[3]};
  r.Field("adEnabled", adEnabled);
  // When true, VersionKey is empty on an Android device, so HasNewAppVersion gives false there.
  r.Field("isAltStoreAndroid", isAltStoreAndroid);
  r.Field("debugConsoleInRelease", debugConsoleInRelease);
  r.Field("debugConsoleInDebug", debugConsoleInDebug);
  r.Field("debugConsolePrefab", debugConsolePrefab);
  r.Field("fpsConsoleInRelease", fpsConsoleInRelease);
  r.Field("fpsConsoleInDebug", fpsConsoleInDebug);
  r.Field("fpsConsolePrefab", fpsConsolePrefab);
  r.Field("vexoAnalyticsEnabled", vexoAnalyticsEnabled);
  r.Field("vexoAnalyticsPrefab", vexoAnalyticsPrefab);
  r.Field("facebookEnabled", facebookEnabled);
  r.Field("facebookInEditorEnabled", facebookInEditorEnabled);
  r.Field("gameAnalyticsEnabled", gameAnalyticsEnabled);
  r.Field("gameAnalyticsInEditorEnabled", gameAnalyticsInEditorEnabled);
  r.Field("gameAnalyticsPrefab", gameAnalyticsPrefab);
  r.Field("marloAnalyticsEnabled", marloAnalyticsEnabled);
  r.Field("marloAnalyticsInEditorEnabled", marloAnalyticsInEditorEnabled);
  r.Field("urlSite", urlSite);
  r.Field("urlRemoteKeySite", urlRemoteKeySite);
  r.Field("urlUpdateAndroid", urlUpdateAndroid);
  r.Field("urlRemoteKeyUpdateAndroid", urlRemoteKeyUpdateAndroid);
  r.Field("urlUpdateIos", urlUpdateIos);
  r.Field("urlRemoteKeyUpdateIos", urlRemoteKeyUpdateIos);
  r.Field("urlMerch", urlMerch);
  r.Field("urlRemoteKeyMerch", urlRemoteKeyMerch);
  r.Field("urlYoutube", urlYoutube);
  r.Field("urlRemoteKeyYoutube", urlRemoteKeyYoutube);
  r.Field("urlDiscord", urlDiscord);
  r.Field("urlRemoteKeyDiscord", urlRemoteKeyDiscord);
  r.Field("urlTikTok", urlTikTok);
  r.Field("urlRemoteKeyTikTok", urlRemoteKeyTikTok);
  r.Field("urlInstagram", urlInstagram);
  r.Field("urlRemoteKeyInstagram", urlRemoteKeyInstagram);
  // Stored without a trailing point, because VersionKey adds one: "abc." would give
  // "abc..vexo.version.ios".
  r.Field("gameprefix", gameprefix);
}

}  // namespace vexo
