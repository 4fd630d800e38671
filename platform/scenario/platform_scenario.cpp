/*
 * Turns the two files that script a run's outside world into run overrides, which backends pick up
 * when they take their settings. Both loaders follow one path: the file is parsed into a JSON
 * object, checked through a reader that can name the bad field, and then handed to RunOverrides.
 * Timing matters: AuthenticationBackend, for one, applies its override in its constructor, so a
 * load after that does not reach it.
 */
#include "platform/scenario/platform_scenario.hpp"

#include <algorithm>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "engine/assets/asset.hpp"
#include "engine/assets/json_reader.hpp"
#include "engine/core/bounded_file.hpp"
#include "platform/ads/iron_source_backend.hpp"
#include "platform/facebook/facebook_sdk.hpp"
#include "platform/gameanalytics/game_analytics.hpp"
#include "platform/recording/run_overrides.hpp"
#include "platform/review/review_backend.hpp"
#include "platform/services/authentication_backend.hpp"
#include "platform/services/online_services.hpp"
#include "platform/services/remote_config_backend.hpp"

namespace platform {
namespace {

using Check = std::function<void(const engine::JsonReader&)>;

// Builds a check that reads a section into a throwaway S. The values are dropped; what counts is
// the exception raised for a field that does not fit.
template <class S>
Check ReadAs() {
  return [](const engine::JsonReader& r) {
    S probe;
    r.Read(probe);
  };
}

// The sections a scenario may hold, each checked by reading it into its backend's settings.
const std::vector<std::pair<std::string, Check>>& Sections() {
  // The names are the constants the backends look their overrides up by, as AuthenticationBackend
  // does. A new backend's section is rejected as unknown until it has a row here.
  static const std::vector<std::pair<std::string, Check>> sections = {
      {kIronSourceSource, ReadAs<IronSourceSettings>()},
      {kOnlineServicesSource, ReadAs<OnlineServicesSettings>()},
      {kAuthenticationSource, ReadAs<AuthenticationSettings>()},
      {kRemoteConfigSource, ReadAs<RemoteConfigSettings>()},
      {kReviewSource, ReadAs<ReviewSettings>()},
      {kGameAnalyticsSource, ReadAs<GameAnalyticsSettings>()},
      {kFacebookSource, ReadAs<FacebookSettings>()},
  };
  return sections;
}

nlohmann::json ReadObjectFile(const std::filesystem::path& path) {
  const std::string file = path.string();
  std::string why;
  const std::optional<std::string> text = engine::ReadBoundedFile(path, engine::kMaxTextFileBytes, why);
  if (!text) throw engine::AssetFormatError(file, "", why);
  nlohmann::json json = engine::ParseAssetJson(*text, file);
  // Valid JSON may still be an array such as [1]; the callers need keys and members.
  if (!json.is_object()) engine::JsonReader(json, file).FailExpected("object");
  return json;
}

}  // namespace

void LoadPlatformScenario(const std::filesystem::path& path) {
  const std::string file = path.string();
  const nlohmann::json json = ReadObjectFile(path);
  const engine::JsonReader root(json, file);
  std::vector<std::string> found;
  for (auto it = json.begin(); it != json.end(); ++it) {
    if (it.key() == "description") {
      // Read just to check its type; no override is set for it.
      std::string text;
      root.Field("description", text);
      continue;
    }
    const auto& sections = Sections();
    auto section = std::find_if(sections.begin(), sections.end(), [&](const auto& s) { return s.first == it.key(); });
    if (section == sections.end()) {
      std::string known;
      for (const auto& s : sections) known += (known.empty() ? "" : ", ") + s.first;
      root.Member(it.key()).Fail("unknown section (known: description, " + known + ")");
    }
    section->second(root.Member(it.key()));
    found.push_back(it.key());
  }
  // Applied in a second pass, once the whole file has been checked. With a good "authentication"
  // and a bad "review" section, the throw comes before this line, so neither is set.
  for (const auto& key : found) RunOverrides::Set(key, {json.at(key), file, key});
}

void LoadRemoteConfigFile(const std::filesystem::path& path) {
  const nlohmann::json values = ReadObjectFile(path);
  CheckRemoteValues(engine::JsonReader(values, path.string()));
  // Kept under a source of its own, apart from a scenario's "remoteconfig" section.
  // RemoteConfigBackend applies that section first and these values after it, so they win
  // whichever file was loaded first.
  RunOverrides::Set(kRemoteConfigValuesSource, {values, path.string(), ""});
}

}  // namespace platform
