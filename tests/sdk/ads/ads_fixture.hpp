#pragma once
// Test support for the ads subsystem: the online services, sign-in, remote configuration and the
// ad-mediation SDK configured to answer quickly, with the remote cooldown the test chooses.
#include <nlohmann/json.hpp>

#include "platform/ads/iron_source_backend.hpp"
#include "platform/services/authentication_backend.hpp"
#include "platform/services/online_services.hpp"
#include "platform/services/remote_config_backend.hpp"

namespace vexo::testing {

struct AdsServices {
  platform::IronSourceSettings sdk = [] {
    platform::IronSourceSettings s;
    s.appKey = "test-app-key";
    s.loadDelayFrames = 0;
    s.showDelayFrames = 0;
    s.rewardedVideoAutoLoad = false;
    return s;
  }();
  platform::RemoteConfigSettings remote = [] {
    platform::RemoteConfigSettings s;
    s.delayFrames = 0;
    return s;
  }();
  platform::OnlineServicesSettings online;
  platform::AuthenticationSettings authentication;

  // Hands the settings to the current world's services.
  void Apply() const {
    platform::IronSourceBackend::Get().Configure(sdk);
    platform::RemoteConfigBackend::Get().Configure(remote);
    platform::OnlineServices::Get().Configure(online);
    platform::AuthenticationBackend::Get().Configure(authentication);
  }
};

}  // namespace vexo::testing
