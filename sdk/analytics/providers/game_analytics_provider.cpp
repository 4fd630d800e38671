/*
 * Translates the system's analytics events into calls on the GameAnalytics wrapper. Constructing
 * the provider subscribes the static OnLogEvent, which picks a mapping by event category; the
 * mapping reads the parameters, converts the enumerations and passes the result on. Initialize
 * comes later and starts the wrapper if consent and settings allow it. Each mapping that sends
 * something runs inside Dropping, so an exception while reading a parameter ends that event alone.
 * Ad events reuse two static field lists, while progression and error events build a new list each
 * time.
 */
#include "sdk/analytics/providers/game_analytics_provider.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <memory>
#include <string_view>
#include <utility>
#include <variant>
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

// The member name, or the number of a value outside the enumeration, into `out` (its room kept).
template <size_t N>
void NameOrNumberInto(int32_t raw, const std::array<std::string_view, N>& names, std::string& out) {
  // With the 12 category names, 11 gives "Custom" and 12 gives the text "12", so a value without a
  // name still shows up in the output.
  if (raw >= 0 && static_cast<size_t>(raw) < N) {
    out.assign(names[static_cast<size_t>(raw)]);
    return;
  }
  // The longest int32_t, -2147483648, takes 11 characters, so the conversion can't run out of room
  // and its error code needs no check.
  std::array<char, 16> digits;
  const auto end = std::to_chars(digits.data(), digits.data() + digits.size(), raw).ptr;
  out.assign(digits.data(), end);
}

// Each table is indexed by the enumerator's number, so its order must follow the enumeration: a
// member inserted in the middle shifts the names after it. The strings end up in custom fields and
// design event ids, so respelling one changes the data that is reported. A type without a branch
// here stops the build at the static_assert.
template <class E>
void MemberNameInto(E value, std::string& out) {
  const auto raw = static_cast<int32_t>(value);
  if constexpr (std::is_same_v<E, VexoAnalyticsEventType>)
    NameOrNumberInto(raw, std::array<std::string_view, 12>{"Undefined", "Application", "Ad", "Level", "IAP", "Debug",
                                                           "ML", "ABTest", "Heartbeat", "Funnel", "Error", "Custom"}, out);
  else if constexpr (std::is_same_v<E, VexoAnalyticsApplicationEventType>)
    NameOrNumberInto(raw, std::array<std::string_view, 5>{"Undefined", "Started", "Ended", "Paused", "Resumed"}, out);
  else if constexpr (std::is_same_v<E, VexoAnalyticsGameEventType>)
    NameOrNumberInto(raw, std::array<std::string_view, 5>{"Undefined", "Start", "Complete", "Fail", "Restart"}, out);
  else if constexpr (std::is_same_v<E, VexoAnalyticsIAPEventType>)
    NameOrNumberInto(raw, std::array<std::string_view, 5>{"Undefined", "Purchase", "Trade", "Sell", "Return"}, out);
  else if constexpr (std::is_same_v<E, VexoAnalyticsIAPEventStore>)
    NameOrNumberInto(raw, std::array<std::string_view, 4>{"Undefined", "GooglePlay", "AppleAppStore", "Other"}, out);
  else if constexpr (std::is_same_v<E, VexoAnalyticsAdType>)
    NameOrNumberInto(raw, std::array<std::string_view, 7>{"Undefined", "Video", "RewardedVideo", "Playable",
                                                          "Interstitial", "OfferWall", "Banner"}, out);
  else if constexpr (std::is_same_v<E, VexoAnalyticsAdEventType>)
    NameOrNumberInto(raw, std::array<std::string_view, 8>{"Undefined", "Clicked", "Show", "ShowFail",
                                                          "RewardRecieved", "Loaded", "LoadFail", "Hide"}, out);
  else if constexpr (std::is_same_v<E, VexoAnalyticsAdErrorType>)
    NameOrNumberInto(raw, std::array<std::string_view, 7>{"Undefined", "Unknown", "Offline", "NoFill",
                                                          "InternalError", "InvalidRequest", "UnableToPrecache"}, out);
  else if constexpr (std::is_same_v<E, VexoAnalyticsLogEventType>)
    NameOrNumberInto(raw, std::array<std::string_view, 6>{"Undefined", "Debug", "Info", "Warning", "Error", "Critical"}, out);
  else
    static_assert(sizeof(E) == 0, "an analytics enumeration");
}

template <class E>
std::string MemberName(E value) {
  std::string name;
  MemberNameInto(value, name);
  return name;
}

// The text form of a value into `out` (its room kept); false for null, `out` then unchanged.
bool ParamTextInto(const ParamValue& value, std::string& out) {
  return std::visit(
      [&](const auto& v) -> bool {
        using V = std::decay_t<decltype(v)>;
        // Null returns before `out` is touched; the field builders rely on this to offer the same
        // slot to the next parameter.
        if constexpr (std::is_same_v<V, std::nullptr_t>) {
          return false;
        } else if constexpr (std::is_same_v<V, std::string>) {
          out.assign(v);
        } else if constexpr (std::is_same_v<V, int32_t> || std::is_same_v<V, float>) {
          // format_to_n writes at most 32 characters but reports the full length the text would
          // have had, hence the min before the buffer is read. For example, the integer 12 gives
          // "12" and the float 0.5 gives "0.5".
          std::array<char, 32> digits;
          const auto end = fmt::format_to_n(digits.data(), digits.size(), "{}", v);
          out.assign(digits.data(), std::min(end.size, digits.size()));
        } else if constexpr (std::is_same_v<V, ParamObject>) {
          out = v.ToString();
        } else {
          // Whatever alternative is left must be an enumeration that MemberNameInto knows. Adding
          // another kind to ParamValue therefore fails to compile until it gets a branch of its
          // own.
          MemberNameInto(v, out);
        }
        return true;
      },
      value);
}

// Every parameter that is not null into `fields`, written over the room of its entries; dropped ones
// wait in `spare`.
void CustomFieldsInto(const VexoGameEvent& gameEvent, platform::GAFields& fields, platform::GAFields& spare) {
  // `n` counts the fields kept so far and is also the slot written next. With a = 1, b = null, c =
  // 2, slot 0 takes a, b leaves slot 1 free, c takes slot 1, and `n` ends at 2.
  size_t n = 0;
  if (gameEvent.EventParams)
    for (const auto& [key, value] : *gameEvent.EventParams) {
      if (n == fields.size()) providers_internal::ResizeKeepingRoom(fields, spare, n + 1);
      // The value goes in before the key. On null the slot still holds an earlier event's key and
      // text, which is harmless because it is either overwritten by a later parameter or cut off
      // after the loop.
      if (!ParamTextInto(value, fields[n].second)) continue;
      fields[n++].first.assign(key);
    }
  // Removes what a longer earlier event left behind: if the list held 5 fields and this event
  // fills 3, the last 2 move to `spare`. Without it they would be sent with this event.
  providers_internal::ResizeKeepingRoom(fields, spare, n);
}

// A text parameter as the service takes it: absent or null -> `fallback`; a value of another kind fails
// as reading it does.
std::string_view TextOr(const VexoGameEvent& gameEvent, std::string_view key, std::string_view fallback) {
  // The returned view points into the event's own map or at `fallback`, so it must not be used
  // after the event is gone. Empty text counts as present and is returned as it is, not replaced
  // by the fallback.
  const ParamValue* value = gameEvent.EventParams ? gameEvent.EventParams->Find(key) : nullptr;
  if (value != nullptr)
    if (const auto* text = std::get_if<std::string>(value)) return *text;
  // The read is repeated only for its exception. It happens when the event has no map or the value
  // is neither text nor null, for example an integer; an absent key or a null goes on to the
  // fallback.
  if (!gameEvent.EventParams || (value != nullptr && !std::holds_alternative<std::nullptr_t>(*value)))
    (void)gameEvent.TryGetParam<std::optional<std::string>>(key);  // throws
  return fallback;
}

// A number read from the event kept when it is in [1, last], else Undefined (0).
template <class E>
E InRangeOrUndefined(int32_t raw, int32_t last) {
  return static_cast<E>(raw >= 1 && raw <= last ? raw : 0);
}

// Runs one mapping; any failure drops the event without a word, as the service's mappings do.
template <class F>
void Dropping(F&& mapping) {
  // The mappings do all their reading and converting before the wrapper call, so an exception from
  // a parameter leaves before anything has been handed over.
  try {
    mapping();
  } catch (...) {
  }
}

}  // namespace

// ---- [SECTION] registration and start ------------------------------------------------------------

void GameAnalyticsProvider::SubsystemRegistration() {
  // The list receives a factory, not a provider: nothing is subscribed until the factory is run
  // and the constructor executes.
  VexoLoader::Append<VexoLoader::ProviderFactory>(VexoLoader::AnalyticsInitializeFuncList,
                                                  [] { return std::make_shared<GameAnalyticsProvider>(); });
}

// Subscribing here and not in Initialize lets events raised between the two reach the wrapper,
// which holds them until the service starts.
GameAnalyticsProvider::GameAnalyticsProvider() { RegisterEvents(); }

void GameAnalyticsProvider::RegisterEvents() { VexoAnalytics::OnLogEvent.Subscribe(&GameAnalyticsProvider::OnLogEvent); }

void GameAnalyticsProvider::UnregisterEvents() {
  VexoAnalytics::OnLogEvent.Unsubscribe(&GameAnalyticsProvider::OnLogEvent);
}

void GameAnalyticsProvider::Initialize(bool consent, engine::Component* /*root*/) {
  // Consent is tested before the settings are fetched, so a missing settings asset can't throw
  // when consent is absent.
  if (!consent) return;
  const auto settings = providers_internal::LoadedGameSettings(TAG);
  // Inside the editor both switches must be on: passing this test still leads to the general one
  // below.
  if (engine::Application::IsEditor() && !settings->gameAnalyticsInEditorEnabled) return;
  if (!settings->gameAnalyticsEnabled) return;

  // The template is created before the wrapper starts. An empty name skips this step silently, and
  // a name that isn't found only logs a warning, so the start goes ahead in each case.
  if (!settings->gameAnalyticsPrefab.empty()) {
    auto prefab = engine::Resources::Load<engine::PrefabAsset>(settings->gameAnalyticsPrefab);
    if (prefab)
      engine::Instantiate(prefab->prefab);
    else
      engine::Log::Warning(fmt::format("[{}] the template \"{}\" of gameAnalyticsPrefab was not found; the service's "
                                       "own object is made instead",
                                       TAG, settings->gameAnalyticsPrefab));
  }
  // A refusal is the one outcome here that removes the handler; the early returns above leave it
  // subscribed.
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
    // The service status has no restart of its own here, so a restart is still sent, with status
    // Undefined. Only a number outside the enumeration throws, and Dropping turns that into a
    // dropped event.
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
    // These must hold text: a mission id stored as an integer fails the read and drops the event.
    // The same parameters are also part of CustomFields, so the service gets them both as
    // progression parts and as fields.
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
      // Such events aren't dropped; a Hide is sent on with action Undefined.
      default: action = Action::Undefined; break;  // Undefined, Hide and anything else
    }
    // The number is carried over unchanged, so both ad type enumerations must be numbered alike
    // from 1 to 6. Interstitial, 4, stays 4, while 7 or -1 becomes Undefined.
    const auto type = InRangeOrUndefined<platform::GAAdType>(static_cast<int32_t>(gameEvent.VexoAnalyticsAdType), 6);
    // Both views stay valid until the wrapper call because this function owns `gameEvent`, and
    // with it a hold on the parameter map.
    const std::string_view placement = TextOr(gameEvent, EventParam::ADPlacement, "unknown");
    const std::string_view sdkName = TextOr(gameEvent, EventParam::ADProvider, "unknown");
    std::optional<platform::GAAdError> reason;
    // The error type is read for the two failure kinds only, the same two that map to FailedShow.
    // Other ad events pass no reason at all, which differs from the reason Undefined.
    if (gameEvent.VexoAnalyticsAdEventType == VexoAnalyticsAdEventType::ShowFail ||
        gameEvent.VexoAnalyticsAdEventType == VexoAnalyticsAdEventType::LoadFail)
      reason = InRangeOrUndefined<platform::GAAdError>(gameEvent.TryGetParam<int32_t>(EventParam::ADErrorType), 6);
    // The fields go to the wrapper borrowed, from room kept for the next ad event.
    static std::optional<platform::GAFields> fields(std::in_place);
    // Both lists outlive the call and are overwritten by the next ad event, so two ad events must
    // not be mapped at the same time, and fields needed after the call have to be copied. `fields`
    // is constructed holding a list because it is dereferenced below without a check.
    static platform::GAFields spare;
    CustomFieldsInto(gameEvent, *fields, spare);
    VexoGameAnalyticsWrapper::TrackAdEvent(action, placement, sdkName, type, std::nullopt, reason, fields);
  });
}

void GameAnalyticsProvider::FireBusinessEvent(VexoGameEvent /*gameEvent*/) {}

void GameAnalyticsProvider::FireErrorEvent(VexoGameEvent gameEvent) {
  Dropping([&] {
    // Read as an optional so that a missing message stays distinct from an empty one.
    auto message = gameEvent.TryGetParam<std::optional<std::string>>(EventParam::Message);
    // A severity outside 1 to 5, such as 6, becomes Undefined and the error is still reported.
    const auto severity =
        InRangeOrUndefined<platform::GAErrorSeverity>(gameEvent.TryGetParam<int32_t>(EventParam::ErrorType), 5);
    VexoGameAnalyticsWrapper::TrackErrorEvent(severity, std::move(message), CustomFields(gameEvent));
  });
}

void GameAnalyticsProvider::FireDesignEvent(VexoGameEvent gameEvent) {
  Dropping([&] {
    std::string id = gameEvent.TryGetParam<std::string>(EventParam::Message);  // null or absent: ""
    // The id falls back to the category name, so a heartbeat without a message is sent as
    // "Heartbeat" and a debug event as "Debug".
    if (id.empty()) id = MemberName(gameEvent.VexoAnalyticsEventType);
    // An absent value stays absent and isn't turned into 0. Design events carry only the id and
    // this value, without custom fields.
    const auto value = gameEvent.TryGetParam<std::optional<float>>(EventParam::MessageValue);
    VexoGameAnalyticsWrapper::TrackDesignEvent(std::move(id), value);
  });
}

// ---- [SECTION] custom fields ---------------------------------------------------------------------

std::optional<std::string> GameAnalyticsProvider::ParamText(const ParamValue& value) {
  std::string text;
  // Only null gives nullopt; an empty text parameter comes back as an empty string.
  if (!ParamTextInto(value, text)) return std::nullopt;
  return text;
}

// Builds a new list that the caller owns, unlike CustomFieldsInto, so it suits callers that hand
// the fields over for good.
platform::GAFields GameAnalyticsProvider::CustomFields(const VexoGameEvent& gameEvent) {
  platform::GAFields fields;
  size_t n = 0;
  if (gameEvent.EventParams)
    for (const auto& [key, value] : *gameEvent.EventParams) {
      // A slot is added only when the previous one was used, so a null parameter leaves its slot
      // for the next.
      if (n == fields.size()) fields.emplace_back();
      if (ParamTextInto(value, fields[n].second)) fields[n++].first.assign(key);
    }
  // Cuts the unused slot that remains when the last parameters are null: a = 1, b = null makes two
  // slots and keeps one.
  fields.resize(n);
  return fields;
}

}  // namespace vexo
