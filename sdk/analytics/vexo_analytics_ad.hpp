#pragma once
// Ad events (category Ad): the lifecycle steps of banner, interstitial and rewarded-video ads. The
// ad-event bridge is the caller. No sender checks whether analytics is enabled.
//
// Each sender fills a map with only its own keys, in its order (below), logs the event, and the
// providers have it when the sender returns. The map is the one the last ad event had when nothing
// holds that event any more (its room kept, its values let go as the event goes), else a new one. Fire-and-forget: a failure (a subscriber's, a
// duplicate stamp) is written to the log's exception channel, never thrown to the caller.
//
// Values: "placement" and "adProvider" are the text arguments (std::nullopt adds a null value);
// "missionID" and "reward" are whatever the caller hands in, unchanged (nullptr adds a null value;
// an object goes in through MakeObjectParam); "adErrorType" is the reason, kept as a
// VexoAnalyticsAdErrorType; the three load failures, which take no placement, add "placement" =
// "no_placement". Banner events carry no "missionID", RewardVideoCollect no "adProvider".
#include <optional>
#include <string>

#include "sdk/analytics/vexo_game_event.hpp"

namespace vexo {

class VexoAnalyticsAd {
 public:
  using EventType = VexoAnalyticsAdType;                      // the ad format
  using VexoAnalyticsAdEventType = vexo::VexoAnalyticsAdEventType;  // the ad step
  using Text = std::optional<std::string>;                    // std::nullopt: null

  static constexpr const char* NoPlacement = "no_placement";

  // Banner (format Banner)
  static void BannerLoad(Text placement, Text network);                                   // Loaded: placement, adProvider
  static void BannerLoadFail(Text network, VexoAnalyticsAdErrorType reason);              // LoadFail: placement, adErrorType, adProvider
  static void BannerShow(Text placement, Text network);                                   // Show: placement, adProvider
  static void BannerShowFail(Text placement, Text network, VexoAnalyticsAdErrorType reason);  // ShowFail: placement, adProvider, adErrorType
  static void BannerHide(Text placement);                                                 // Hide: placement

  // Interstitial (format Interstitial); keys placement, missionID, adProvider[, adErrorType]
  static void InterstitialLoad(Text placement, Text network, ParamValue level);          // Loaded
  static void InterstitialLoadFail(Text network, VexoAnalyticsAdErrorType reason, ParamValue level);  // LoadFail
  static void InterstitialShow(Text placement, Text network, ParamValue level);          // Show
  static void InterstitialShowFail(Text placement, Text network, ParamValue level, VexoAnalyticsAdErrorType reason);  // ShowFail
  static void InterstitialStart(Text placement, Text network, ParamValue level);         // Show
  static void InterstitialEnd(Text placement, Text network, ParamValue level);           // Hide
  static void InterstitialClick(Text placement, Text network, ParamValue level);         // Clicked

  // Rewarded video (format RewardedVideo); keys placement, missionID, adProvider[, adErrorType]
  static void RewardVideoLoad(Text placement, Text network, ParamValue level);           // Loaded
  static void RewardVideoLoadFail(Text network, ParamValue level, VexoAnalyticsAdErrorType reason);  // LoadFail
  static void RewardVideoShow(Text placement, Text network, ParamValue level);           // Show
  static void RewardVideoShowFail(Text placement, Text network, VexoAnalyticsAdErrorType reason, ParamValue level);  // ShowFail
  static void RewardVideoStart(Text placement, Text network, ParamValue level);          // Show
  static void RewardVideoEnd(Text placement, Text network, ParamValue level);            // Hide
  static void RewardVideoClick(Text placement, Text network, ParamValue level);          // Clicked: placement, adProvider, missionID
  static void RewardVideoCollect(Text placement, ParamValue reward, ParamValue level);   // RewardRecieved: placement, missionID, reward
};

}  // namespace vexo
