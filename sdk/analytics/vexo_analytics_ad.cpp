#include "sdk/analytics/vexo_analytics_ad.hpp"

#include <memory>
#include <utility>

#include "sdk/analytics/vexo_event_senders_internal.hpp"

namespace vexo {

namespace {

using Format = VexoAnalyticsAdType;
using Step = VexoAnalyticsAdEventType;
using Reason = VexoAnalyticsAdErrorType;
using Text = VexoAnalyticsAd::Text;
using detail::TextParam;

// `fill` returns the sender's map; it runs inside the fire-and-forget guard.
template <class Fill>
void SendAd(Format format, Step step, Fill&& fill) noexcept {
  detail::SendForgotten([&] {
    VexoGameEvent gameEvent =
        detail::MakeEvent(VexoAnalyticsEventType::Ad, std::make_shared<VexoEventParams>(std::forward<Fill>(fill)()));
    gameEvent.VexoAnalyticsAdType = format;
    gameEvent.VexoAnalyticsAdEventType = step;
    return gameEvent;
  });
}

// placement, missionID, adProvider: the keys of most interstitial and rewarded-video steps.
void SendPlacementLevelNetwork(Format format, Step step, const Text& placement, const Text& network,
                               ParamValue& level) noexcept {
  SendAd(format, step, [&] {
    return VexoEventParams{{EventParam::ADPlacement, TextParam(placement)},
                           {EventParam::MissionID, std::move(level)},
                           {EventParam::ADProvider, TextParam(network)}};
  });
}

}  // namespace

// ---- [SECTION] banner -------------------------------------------------------------------------

void VexoAnalyticsAd::BannerLoad(Text placement, Text network) {
  SendAd(Format::Banner, Step::Loaded, [&] {
    return VexoEventParams{{EventParam::ADPlacement, TextParam(placement)}, {EventParam::ADProvider, TextParam(network)}};
  });
}

void VexoAnalyticsAd::BannerLoadFail(Text network, Reason reason) {
  SendAd(Format::Banner, Step::LoadFail, [&] {
    return VexoEventParams{{EventParam::ADPlacement, std::string(NoPlacement)},
                           {EventParam::ADErrorType, reason},
                           {EventParam::ADProvider, TextParam(network)}};
  });
}

void VexoAnalyticsAd::BannerShow(Text placement, Text network) {
  SendAd(Format::Banner, Step::Show, [&] {
    return VexoEventParams{{EventParam::ADPlacement, TextParam(placement)}, {EventParam::ADProvider, TextParam(network)}};
  });
}

void VexoAnalyticsAd::BannerShowFail(Text placement, Text network, Reason reason) {
  SendAd(Format::Banner, Step::ShowFail, [&] {
    return VexoEventParams{{EventParam::ADPlacement, TextParam(placement)},
                           {EventParam::ADProvider, TextParam(network)},
                           {EventParam::ADErrorType, reason}};
  });
}

void VexoAnalyticsAd::BannerHide(Text placement) {
  SendAd(Format::Banner, Step::Hide, [&] { return VexoEventParams{{EventParam::ADPlacement, TextParam(placement)}}; });
}

// ---- [SECTION] interstitial -------------------------------------------------------------------

void VexoAnalyticsAd::InterstitialLoad(Text placement, Text network, ParamValue level) {
  SendPlacementLevelNetwork(Format::Interstitial, Step::Loaded, placement, network, level);
}

void VexoAnalyticsAd::InterstitialLoadFail(Text network, Reason reason, ParamValue level) {
  SendAd(Format::Interstitial, Step::LoadFail, [&] {
    return VexoEventParams{{EventParam::ADPlacement, std::string(NoPlacement)},
                           {EventParam::MissionID, std::move(level)},
                           {EventParam::ADProvider, TextParam(network)},
                           {EventParam::ADErrorType, reason}};
  });
}

void VexoAnalyticsAd::InterstitialShow(Text placement, Text network, ParamValue level) {
  SendPlacementLevelNetwork(Format::Interstitial, Step::Show, placement, network, level);
}

void VexoAnalyticsAd::InterstitialShowFail(Text placement, Text network, ParamValue level, Reason reason) {
  SendAd(Format::Interstitial, Step::ShowFail, [&] {
    return VexoEventParams{{EventParam::ADPlacement, TextParam(placement)},
                           {EventParam::MissionID, std::move(level)},
                           {EventParam::ADProvider, TextParam(network)},
                           {EventParam::ADErrorType, reason}};
  });
}

void VexoAnalyticsAd::InterstitialStart(Text placement, Text network, ParamValue level) {
  SendPlacementLevelNetwork(Format::Interstitial, Step::Show, placement, network, level);
}

void VexoAnalyticsAd::InterstitialEnd(Text placement, Text network, ParamValue level) {
  SendPlacementLevelNetwork(Format::Interstitial, Step::Hide, placement, network, level);
}

void VexoAnalyticsAd::InterstitialClick(Text placement, Text network, ParamValue level) {
  SendPlacementLevelNetwork(Format::Interstitial, Step::Clicked, placement, network, level);
}

// ---- [SECTION] rewarded video -----------------------------------------------------------------

void VexoAnalyticsAd::RewardVideoLoad(Text placement, Text network, ParamValue level) {
  SendPlacementLevelNetwork(Format::RewardedVideo, Step::Loaded, placement, network, level);
}

void VexoAnalyticsAd::RewardVideoLoadFail(Text network, ParamValue level, Reason reason) {
  SendAd(Format::RewardedVideo, Step::LoadFail, [&] {
    return VexoEventParams{{EventParam::ADPlacement, std::string(NoPlacement)},
                           {EventParam::MissionID, std::move(level)},
                           {EventParam::ADProvider, TextParam(network)},
                           {EventParam::ADErrorType, reason}};
  });
}

void VexoAnalyticsAd::RewardVideoShow(Text placement, Text network, ParamValue level) {
  SendPlacementLevelNetwork(Format::RewardedVideo, Step::Show, placement, network, level);
}

void VexoAnalyticsAd::RewardVideoShowFail(Text placement, Text network, Reason reason, ParamValue level) {
  SendAd(Format::RewardedVideo, Step::ShowFail, [&] {
    return VexoEventParams{{EventParam::ADPlacement, TextParam(placement)},
                           {EventParam::MissionID, std::move(level)},
                           {EventParam::ADProvider, TextParam(network)},
                           {EventParam::ADErrorType, reason}};
  });
}

void VexoAnalyticsAd::RewardVideoStart(Text placement, Text network, ParamValue level) {
  SendPlacementLevelNetwork(Format::RewardedVideo, Step::Show, placement, network, level);
}

void VexoAnalyticsAd::RewardVideoEnd(Text placement, Text network, ParamValue level) {
  SendPlacementLevelNetwork(Format::RewardedVideo, Step::Hide, placement, network, level);
}

void VexoAnalyticsAd::RewardVideoClick(Text placement, Text network, ParamValue level) {
  SendAd(Format::RewardedVideo, Step::Clicked, [&] {
    return VexoEventParams{{EventParam::ADPlacement, TextParam(placement)},
                           {EventParam::ADProvider, TextParam(network)},
                           {EventParam::MissionID, std::move(level)}};
  });
}

void VexoAnalyticsAd::RewardVideoCollect(Text placement, ParamValue reward, ParamValue level) {
  SendAd(Format::RewardedVideo, Step::RewardRecieved, [&] {
    return VexoEventParams{{EventParam::ADPlacement, TextParam(placement)},
                           {EventParam::MissionID, std::move(level)},
                           {EventParam::Reward, std::move(reward)}};
  });
}

}  // namespace vexo
