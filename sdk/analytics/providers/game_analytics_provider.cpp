#include "sdk/analytics/providers/game_analytics_provider.hpp"

#include <fmt/format.h>

#include <array>
#include <memory>
#include <string_view>
#include <type_traits>

#include "engine/app/application.hpp"
#include "engine/assets/prefab_asset.hpp"
#include "engine/assets/resources.hpp"
#include "engine/core/prefab.hpp"
#include "engine/log/log.hpp"
#include "sdk/analytics/providers/providers_internal.hpp"
#include "sdk/analytics/providers/vexo_game_analytics_wrapper.hpp"
#include "sdk/analytics/vexo_analytics.hpp"
#include "sdk/boot/vexo_loader.hpp"

namespace vexo {
namespace {

// ---- [SECTION] member names of the analytics enumerations --------------------------------------

template <size_t N>
std::string NameOrNumber(int32_t raw, const std::array<std::string_view, N>& names) {
  if (raw >= 0 && static_cast<size_t>(raw) < N) return std::string(names[static_cast<size_t>(raw)]);
  return std::to_string(raw);  // a value outside the enumeration shows its number
}

template <class E>
std::string MemberName(E value) {
  const auto raw = static_cast<int32_t>(value);
  if constexpr (std::is_same_v<E, VexoAnalyticsEventType>)
    return NameOrNumber(raw, std::array<std::string_view, 12>{"Undefined", "Application", "Ad", "Level", "IAP", "Debug",
                                                               "ML", "ABTest", "Heartbeat", "Funnel", "Error", "Custom"});
  else if constexpr (std::is_same_v<E, VexoAnalyticsApplicationEventType>)
    return NameOrNumber(raw, std::array<std::string_view, 5>{"Undefined", "Started", "Ended", "Paused", "Resumed"});
  else if constexpr (std::is_same_v<E, VexoAnalyticsGameEventType>)
    return NameOrNumber(raw, std::array<std::string_view, 5>{"Undefined", "Start", "Complete", "Fail", "Restart"});
  else if constexpr (std::is_same_v<E, VexoAnalyticsIAPEventType>)
    return NameOrNumber(raw, std::array<std::string_view, 5>{"Undefined", "Purchase", "Trade", "Sell", "Return"});
  else if constexpr (std::is_same_v<E, VexoAnalyticsIAPEventStore>)
    return NameOrNumber(raw, std::array<std::string_view, 4>{"Undefined", "GooglePlay", "AppleAppStore", "Other"});
  else if constexpr (std::is_same_v<E, VexoAnalyticsAdType>)
    return NameOrNumber(raw, std::array<std::string_view, 7>{"Undefined", "Video", "RewardedVideo", "Playable",
                                                              "Interstitial", "OfferWall", "Banner"});
  else if constexpr (std::is_same_v<E, VexoAnalyticsAdEventType>)
    return NameOrNumber(raw, std::array<std::string_view, 8>{"Undefined", "Clicked", "Show", "ShowFail",
                                                              "RewardRecieved", "Loaded", "LoadFail", "Hide"});
  else if constexpr (std::is_same_v<E, VexoAnalyticsAdErrorType>)
    return NameOrNumber(raw, std::array<std::string_view, 7>{"Undefined", "Unknown", "Offline", "NoFill",
                                                              "InternalError", "InvalidRequest", "UnableToPrecache"});
  else if constexpr (std::is_same_v<E, VexoAnalyticsLogEventType>)
    return NameOrNumber(raw, std::array<std::string_view, 6>{"Undefined", "Debug", "Info", "Warning", "Error", "Critical"});
  else
    static_assert(sizeof(E) == 0, "an analytics enumeration");
}

// A number read from the event kept when it is in [1, last], else Undefined (0).
template <class E>
E InRangeOrUndefined(int32_t raw, int32_t last) {
  return static_cast<E>(raw >= 1 && raw <= last ? raw : 0);
}

// Runs one mapping; any failure drops the event without a word, as the service's mappings do.
template <class F>
void Dropping(F&& mapping) {
  try {
    mapping();
  } catch (...) {
  }
}

}  // namespace

// ---- [SECTION] registration and start ------------------------------------------------------------

void GameAnalyticsProvider::SubsystemRegistration() {
  VexoLoader::Append<VexoLoader::ProviderFactory>(VexoLoader::AnalyticsInitializeFuncList,
                                                  [] { return std::make_shared<GameAnalyticsProvider>(); });
}

GameAnalyticsProvider::GameAnalyticsProvider() { RegisterEvents(); }

void GameAnalyticsProvider::RegisterEvents() { VexoAnalytics::OnLogEvent.Subscribe(&GameAnalyticsProvider::OnLogEvent); }

void GameAnalyticsProvider::UnregisterEvents() {
  VexoAnalytics::OnLogEvent.Unsubscribe(&GameAnalyticsProvider::OnLogEvent);
}

void GameAnalyticsProvider::Initialize(bool consent, engine::Component* /*root*/) {
  if (!consent) return;
  const auto settings = providers_internal::LoadedGameSettings(TAG);
  if (engine::Application::IsEditor() && !settings->gameAnalyticsInEditorEnabled) return;
  if (!settings->gameAnalyticsEnabled) return;

  if (!settings->gameAnalyticsPrefab.empty()) {
    auto prefab = engine::Resources::Load<engine::PrefabAsset>(settings->gameAnalyticsPrefab);
    if (prefab)
      engine::Instantiate(prefab->prefab);
    else
      engine::Log::Warning(fmt::format("[{}] the template \"{}\" of gameAnalyticsPrefab was not found; the service's "
                                       "own object is made instead",
                                       TAG, settings->gameAnalyticsPrefab));
  }
  if (!VexoGameAnalyticsWrapper::Initialize(true)) UnregisterEvents();
}

// ---- [SECTION] the mappings ----------------------------------------------------------------------

void GameAnalyticsProvider::OnLogEvent(VexoGameEvent gameEvent) {
  switch (gameEvent.VexoAnalyticsEventType) {
    case VexoAnalyticsEventType::Ad: FireAdEvent(std::move(gameEvent)); break;
    case VexoAnalyticsEventType::Level: FireProgressionEvent(std::move(gameEvent)); break;
    case VexoAnalyticsEventType::IAP: FireBusinessEvent(std::move(gameEvent)); break;
    case VexoAnalyticsEventType::Debug:
    case VexoAnalyticsEventType::Heartbeat: FireDesignEvent(std::move(gameEvent)); break;
    case VexoAnalyticsEventType::Error: FireErrorEvent(std::move(gameEvent)); break;
    default: break;  // Undefined, Application, ML, ABTest, Funnel, Custom
  }
}

void GameAnalyticsProvider::FireProgressionEvent(VexoGameEvent gameEvent) {
  Dropping([&] {
    using Status = platform::GAProgressionStatus;
    Status status = Status::Undefined;
    switch (gameEvent.EventType) {
      case VexoAnalyticsGameEventType::Undefined: status = Status::Undefined; break;
      case VexoAnalyticsGameEventType::Start: status = Status::Start; break;
      case VexoAnalyticsGameEventType::Complete: status = Status::Complete; break;
      case VexoAnalyticsGameEventType::Fail: status = Status::Fail; break;
      case VexoAnalyticsGameEventType::Restart: status = Status::Undefined; break;
      default:
        throw std::out_of_range(fmt::format("level kind {} has no progression status",
                                            static_cast<int32_t>(gameEvent.EventType)));
    }
    std::string progression01 = gameEvent.TryGetParam<std::string>(EventParam::MissionID);
    std::string progression02 = gameEvent.TryGetParam<std::string>(EventParam::LevelCollection1);
    std::string progression03 = gameEvent.TryGetParam<std::string>(EventParam::LevelCollection2);
    const int32_t score = gameEvent.TryGetParam<int32_t>(EventParam::UserScore);
    VexoGameAnalyticsWrapper::TrackProgressEvent(status, std::move(progression01), std::move(progression02),
                                                 std::move(progression03), score, CustomFields(gameEvent));
  });
}

void GameAnalyticsProvider::FireAdEvent(VexoGameEvent gameEvent) {
  Dropping([&] {
    using Action = platform::GAAdAction;
    Action action = Action::Undefined;
    switch (gameEvent.VexoAnalyticsAdEventType) {
      case VexoAnalyticsAdEventType::Clicked: action = Action::Clicked; break;
      case VexoAnalyticsAdEventType::Show: action = Action::Show; break;
      case VexoAnalyticsAdEventType::ShowFail: action = Action::FailedShow; break;
      case VexoAnalyticsAdEventType::RewardRecieved: action = Action::RewardReceived; break;
      case VexoAnalyticsAdEventType::Loaded: action = Action::Loaded; break;
      case VexoAnalyticsAdEventType::LoadFail: action = Action::FailedShow; break;
      default: action = Action::Undefined; break;  // Undefined, Hide and anything else
    }
    const auto type = InRangeOrUndefined<platform::GAAdType>(static_cast<int32_t>(gameEvent.VexoAnalyticsAdType), 6);
    std::string placement = gameEvent.TryGetParam<std::optional<std::string>>(EventParam::ADPlacement).value_or("unknown");
    std::string sdkName = gameEvent.TryGetParam<std::optional<std::string>>(EventParam::ADProvider).value_or("unknown");
    std::optional<platform::GAAdError> reason;
    if (gameEvent.VexoAnalyticsAdEventType == VexoAnalyticsAdEventType::ShowFail ||
        gameEvent.VexoAnalyticsAdEventType == VexoAnalyticsAdEventType::LoadFail)
      reason = InRangeOrUndefined<platform::GAAdError>(gameEvent.TryGetParam<int32_t>(EventParam::ADErrorType), 6);
    VexoGameAnalyticsWrapper::TrackAdEvent(action, std::move(placement), std::move(sdkName), type, std::nullopt, reason,
                                           CustomFields(gameEvent));
  });
}

void GameAnalyticsProvider::FireBusinessEvent(VexoGameEvent /*gameEvent*/) {}

void GameAnalyticsProvider::FireErrorEvent(VexoGameEvent gameEvent) {
  Dropping([&] {
    auto message = gameEvent.TryGetParam<std::optional<std::string>>(EventParam::Message);
    const auto severity =
        InRangeOrUndefined<platform::GAErrorSeverity>(gameEvent.TryGetParam<int32_t>(EventParam::ErrorType), 5);
    VexoGameAnalyticsWrapper::TrackErrorEvent(severity, std::move(message), CustomFields(gameEvent));
  });
}

void GameAnalyticsProvider::FireDesignEvent(VexoGameEvent gameEvent) {
  Dropping([&] {
    std::string id = gameEvent.TryGetParam<std::string>(EventParam::Message);  // null or absent: ""
    if (id.empty()) id = MemberName(gameEvent.VexoAnalyticsEventType);
    const auto value = gameEvent.TryGetParam<std::optional<float>>(EventParam::MessageValue);
    VexoGameAnalyticsWrapper::TrackDesignEvent(std::move(id), value);
  });
}

// ---- [SECTION] custom fields ---------------------------------------------------------------------

std::optional<std::string> GameAnalyticsProvider::ParamText(const ParamValue& value) {
  return std::visit(
      [](const auto& v) -> std::optional<std::string> {
        using V = std::decay_t<decltype(v)>;
        if constexpr (std::is_same_v<V, std::nullptr_t>) return std::nullopt;
        else if constexpr (std::is_same_v<V, std::string>) return v;
        else if constexpr (std::is_same_v<V, int32_t>) return std::to_string(v);
        else if constexpr (std::is_same_v<V, float>) return fmt::format("{}", v);
        else if constexpr (std::is_same_v<V, ParamObject>) return v.ToString();
        else return MemberName(v);
      },
      value);
}

platform::GAFields GameAnalyticsProvider::CustomFields(const VexoGameEvent& gameEvent) {
  platform::GAFields fields;
  if (!gameEvent.EventParams) return fields;
  fields.reserve(gameEvent.EventParams->Count());
  for (const auto& [key, value] : *gameEvent.EventParams)
    if (auto text = ParamText(value)) fields.emplace_back(key, std::move(*text));
  return fields;
}

}  // namespace vexo
