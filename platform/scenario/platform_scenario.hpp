#pragma once
// A run's answers from the outside world, from data: the scenario file (--platform-scenario FILE) and
// the remote-configuration file (--remote-config FILE). See docs/platform_scenarios.md.
//
// A scenario file is a JSON object with one section per local backend, each holding that backend's
// settings (fields left out keep the backend's own):
//   {"description": "sign-in fails, no rewarded video for 30 s, the store review errors",
//    "authentication": {"fail": true},
//    "ironsource": {"rewardedVideoUnavailableSeconds": 30},
//    "review": {"requestError": 2}}
// Sections: ironsource, onlineservices, authentication, remoteconfig, review, gameanalytics, facebook.
// A remote-configuration file is the JSON object of remote values the run serves in place of the
// build's defaults: {"CooldownAdsShow": 10, "vexo.ABGroup": "B"}.
//
// Both are checked whole before the run starts: a file that cannot be read, is not JSON, names an
// unknown section or holds a field that does not fit throws engine::AssetFormatError naming the file
// and the field ("scenario.json: field 'ironsource.loadDelayFrames': expected integer, got string").
// Nothing is applied from a file that fails. Main thread, before the first frame.
#include <filesystem>

namespace platform {

void LoadPlatformScenario(const std::filesystem::path& file);
void LoadRemoteConfigFile(const std::filesystem::path& file);

}  // namespace platform
