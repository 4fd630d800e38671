/*
 * Turns each ad callback into one Ad event: a public sender picks the format, the step and the
 * keys, and SendAd does the rest. SendAd borrows the recycled map, lets the sender's lambda fill
 * it, wraps it in an event for the guarded send and finally releases the values. Three helpers
 * cover the key sets shared by interstitial and rewarded video, while senders with another set or
 * order of keys call SendAd directly.
 */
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
using detail::AddTextParam;

// `fill` adds the sender's keys to the event's map (one reused from event to event while nobody keeps
// an event); it runs inside the fire-and-forget guard.
template <class Fill>
void SendAd(Format format, Step step, Fill&& fill) noexcept {
  // The map is obtained and filled inside the lambda so that a failed allocation or a rejected key
  // is caught by the guard too; since SendAd is noexcept, an exception escaping here would end the
  // process.
  detail::SendForgotten([&] {
    std::shared_ptr<VexoEventParams> params = detail::ReusedParams();
    fill(*params);
    // Moving hands this reference to the event, so during the send the map is held by the event
    // and by the static pointer behind ReusedParams.
    VexoGameEvent gameEvent = detail::MakeEvent(VexoAnalyticsEventType::Ad, std::move(params));
    gameEvent.VexoAnalyticsAdType = format;
    gameEvent.VexoAnalyticsAdEventType = step;
    return gameEvent;
  });
  // Must come after the send: only when the event is gone can the count be back at 1 and the
  // values be cleared.
  detail::LetGoOfReusedParams();
}

// placement, missionID, adProvider: the keys of most interstitial and rewarded-video steps.
void SendPlacementLevelNetwork(Format format, Step step, const Text& placement, const Text& network,
                               ParamValue& level) noexcept {
  // level refers to the public sender's own by-value parameter and is moved from here, so the
  // lambda may run only once and the sender must not use level afterwards.
  SendAd(format, step, [&](VexoEventParams& p) {
    AddTextParam(p, EventParam::ADPlacement, placement);
    p.Add(EventParam::MissionID, std::move(level));
    AddTextParam(p, EventParam::ADProvider, network);
  });
}

// The load failures take no placement: placement "no_placement", missionID, adProvider, adErrorType.
void SendLoadFail(Format format, const Text& network, ParamValue& level, Reason reason) noexcept {
  SendAd(format, Step::LoadFail, [&](VexoEventParams& p) {
    // The key is still added, so a load failure has the same placement key as the other steps.
    p.AddText(EventParam::ADPlacement, VexoAnalyticsAd::NoPlacement);
    p.Add(EventParam::MissionID, std::move(level));
    AddTextParam(p, EventParam::ADProvider, network);
    p.Add(EventParam::ADErrorType, reason);
  });
}

// placement, missionID, adProvider, adErrorType.
void SendShowFail(Format format, const Text& placement, const Text& network, ParamValue& level, Reason reason) noexcept {
  // Same keys and order as SendLoadFail, but with the caller's placement, which may be null.
  SendAd(format, Step::ShowFail, [&](VexoEventParams& p) {
    AddTextParam(p, EventParam::ADPlacement, placement);
    p.Add(EventParam::MissionID, std::move(level));
    AddTextParam(p, EventParam::ADProvider, network);
    p.Add(EventParam::ADErrorType, reason);
  });
}

}  // namespace

// ---- [SECTION] banner -------------------------------------------------------------------------

void VexoAnalyticsAd::BannerLoad(Text placement, Text network) {
  SendAd(Format::Banner, Step::Loaded, [&](VexoEventParams& p) {
    AddTextParam(p, EventParam::ADPlacement, placement);
    AddTextParam(p, EventParam::ADProvider, network);
  });
}

// Written out instead of using SendLoadFail, because that would add a missionID. Here the reason
// also comes before the provider, the reverse of BannerShowFail.
void VexoAnalyticsAd::BannerLoadFail(Text network, Reason reason) {
  SendAd(Format::Banner, Step::LoadFail, [&](VexoEventParams& p) {
    p.AddText(EventParam::ADPlacement, NoPlacement);
    p.Add(EventParam::ADErrorType, reason);
    AddTextParam(p, EventParam::ADProvider, network);
  });
}

void VexoAnalyticsAd::BannerShow(Text placement, Text network) {
  SendAd(Format::Banner, Step::Show, [&](VexoEventParams& p) {
    AddTextParam(p, EventParam::ADPlacement, placement);
    AddTextParam(p, EventParam::ADProvider, network);
  });
}

void VexoAnalyticsAd::BannerShowFail(Text placement, Text network, Reason reason) {
  SendAd(Format::Banner, Step::ShowFail, [&](VexoEventParams& p) {
    AddTextParam(p, EventParam::ADPlacement, placement);
    AddTextParam(p, EventParam::ADProvider, network);
    p.Add(EventParam::ADErrorType, reason);
  });
}

// The shortest record: one key of its own, four entries once LogEvent has added its stamps.
void VexoAnalyticsAd::BannerHide(Text placement) {
  SendAd(Format::Banner, Step::Hide, [&](VexoEventParams& p) { AddTextParam(p, EventParam::ADPlacement, placement); });
}

// ---- [SECTION] interstitial -------------------------------------------------------------------

void VexoAnalyticsAd::InterstitialLoad(Text placement, Text network, ParamValue level) {
  SendPlacementLevelNetwork(Format::Interstitial, Step::Loaded, placement, network, level);
}

// Takes the reason before the level, while RewardVideoLoadFail takes them the other way round;
// check the order when copying a call between the formats.
void VexoAnalyticsAd::InterstitialLoadFail(Text network, Reason reason, ParamValue level) {
  SendLoadFail(Format::Interstitial, network, level, reason);
}

void VexoAnalyticsAd::InterstitialShow(Text placement, Text network, ParamValue level) {
  SendPlacementLevelNetwork(Format::Interstitial, Step::Show, placement, network, level);
}

void VexoAnalyticsAd::InterstitialShowFail(Text placement, Text network, ParamValue level, Reason reason) {
  SendShowFail(Format::Interstitial, placement, network, level, reason);
}

// Sends the same step and keys as InterstitialShow, so a subscriber cannot tell the two apart;
// calling both for one ad yields two Show events.
void VexoAnalyticsAd::InterstitialStart(Text placement, Text network, ParamValue level) {
  SendPlacementLevelNetwork(Format::Interstitial, Step::Show, placement, network, level);
}

// The end of the ad is reported as Hide, the step BannerHide uses for banners.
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
  SendLoadFail(Format::RewardedVideo, network, level, reason);
}

void VexoAnalyticsAd::RewardVideoShow(Text placement, Text network, ParamValue level) {
  SendPlacementLevelNetwork(Format::RewardedVideo, Step::Show, placement, network, level);
}

// The reason precedes the level here, unlike in InterstitialShowFail; SendShowFail receives them
// in one fixed order for both.
void VexoAnalyticsAd::RewardVideoShowFail(Text placement, Text network, Reason reason, ParamValue level) {
  SendShowFail(Format::RewardedVideo, placement, network, level, reason);
}

// As with interstitials, start and show both arrive as Show.
void VexoAnalyticsAd::RewardVideoStart(Text placement, Text network, ParamValue level) {
  SendPlacementLevelNetwork(Format::RewardedVideo, Step::Show, placement, network, level);
}

void VexoAnalyticsAd::RewardVideoEnd(Text placement, Text network, ParamValue level) {
  SendPlacementLevelNetwork(Format::RewardedVideo, Step::Hide, placement, network, level);
}

// Bypasses SendPlacementLevelNetwork because missionID goes last here, after adProvider; switching
// to the helper would change the key order of this event.
void VexoAnalyticsAd::RewardVideoClick(Text placement, Text network, ParamValue level) {
  SendAd(Format::RewardedVideo, Step::Clicked, [&](VexoEventParams& p) {
    AddTextParam(p, EventParam::ADPlacement, placement);
    AddTextParam(p, EventParam::ADProvider, network);
    p.Add(EventParam::MissionID, std::move(level));
  });
}

// The parameters come as reward, then level, but the map gets missionID first and the reward last.
// Both are moved into the map, so neither may be read after the send.
void VexoAnalyticsAd::RewardVideoCollect(Text placement, ParamValue reward, ParamValue level) {
  SendAd(Format::RewardedVideo, Step::RewardRecieved, [&](VexoEventParams& p) {
    AddTextParam(p, EventParam::ADPlacement, placement);
    p.Add(EventParam::MissionID, std::move(level));
    p.Add(EventParam::Reward, std::move(reward));
  });
}

}  // namespace vexo
