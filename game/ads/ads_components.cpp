/*
 * Binds the names used in scene files to the setters and click handlers of ButtonAdsFactory, so a
 * pad's values and its buttons' targets are found by name.
 */
#include "game/ads/ads_components.hpp"

#include "game/ads/button_ads_factory.hpp"
#include "game/factories/factories_components.hpp"

namespace game {

// `_canvas` names the offer's object (its canvas), `_iconResource` the offer's Image.
void RegisterAdsComponents(engine::ComponentRegistry& r) {
  auto& pad = r.Register<ButtonAdsFactory>("ButtonAdsFactory");
  // The pad derives from ZoneTrigger, so the trigger's own fields join the same registration.
  AddZoneTriggerFields<ButtonAdsFactory>(pad);
  pad.Field("_cooldownAds", &ButtonAdsFactory::SetCooldownAds)
      .Field("_rewardResource", &ButtonAdsFactory::SetRewardResource)
      .Field("_maxCountImpressions", &ButtonAdsFactory::SetMaxCountImpressions)
      .Field("_iconResource", &ButtonAdsFactory::SetIconResource)
      .Field("_canvas", &ButtonAdsFactory::SetCanvas)
      .Method("OnClickShowADS", &ButtonAdsFactory::OnClickShowADS)
      .Method("OnClickCloseADS", &ButtonAdsFactory::OnClickCloseADS);
}

}  // namespace game
