#pragma once
// The analytics event record, its enumerations, its parameter map and the parameter keys.
//
// A VexoGameEvent is a small value: seven 32-bit kinds (0 = Undefined = not set) and a shared pointer
// to its parameter map. Copies share one map, so a key added through one copy is seen through all; a
// new record has no map until its sender (or LogEvent) makes one.
//
// The enumerations nested in the sender classes are declared here at namespace level so that the
// record does not depend on its senders; each sender class aliases its own:
//   VexoAnalyticsApplication::EventType = VexoAnalyticsApplicationEventType
//   VexoAnalyticsGame::EventType        = VexoAnalyticsGameEventType
//   VexoAnalyticsAd::EventType          = VexoAnalyticsAdType (the ad format)
//   VexoAnalyticsAd::VexoAnalyticsAdEventType = VexoAnalyticsAdEventType (the ad step)
//   VexoAnalyticsLogEvents::EventType   = VexoAnalyticsLogEventType (the error severity)
#include <concepts>
#include <cstddef>
#include <initializer_list>
#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <utility>
#include <variant>
#include <vector>

#include "engine/log/log.hpp"

namespace vexo {

// ---- [SECTION] enumerations -------------------------------------------------------------------

enum class VexoAnalyticsEventType : int32_t {
  Undefined = 0, Application = 1, Ad = 2, Level = 3, IAP = 4, Debug = 5, ML = 6, ABTest = 7,
  Heartbeat = 8, Funnel = 9, Error = 10, Custom = 11,
};
enum class VexoAnalyticsApplicationEventType : int32_t { Undefined = 0, Started = 1, Ended = 2, Paused = 3, Resumed = 4 };
enum class VexoAnalyticsGameEventType : int32_t { Undefined = 0, Start = 1, Complete = 2, Fail = 3, Restart = 4 };
enum class VexoAnalyticsIAPEventType : int32_t { Undefined = 0, Purchase = 1, Trade = 2, Sell = 3, Return = 4 };
enum class VexoAnalyticsIAPEventStore : int32_t { Undefined = 0, GooglePlay = 1, AppleAppStore = 2, Other = 3 };
// The ad format; the numbers are the GameAnalytics service's ad types.
enum class VexoAnalyticsAdType : int32_t {
  Undefined = 0, Video = 1, RewardedVideo = 2, Playable = 3, Interstitial = 4, OfferWall = 5, Banner = 6,
};
// The ad lifecycle step ("Recieved" is the spelling the providers match on).
enum class VexoAnalyticsAdEventType : int32_t {
  Undefined = 0, Clicked = 1, Show = 2, ShowFail = 3, RewardRecieved = 4, Loaded = 5, LoadFail = 6, Hide = 7,
};
// The ad failure reason; the numbers are the GameAnalytics service's no-ad reasons.
enum class VexoAnalyticsAdErrorType : int32_t {
  Undefined = 0, Unknown = 1, Offline = 2, NoFill = 3, InternalError = 4, InvalidRequest = 5, UnableToPrecache = 6,
};
// The error severity; the numbers are the GameAnalytics service's error severities.
enum class VexoAnalyticsLogEventType : int32_t { Undefined = 0, Debug = 1, Info = 2, Warning = 3, Error = 4, Critical = 5 };

template <class T>
inline constexpr bool IsAnalyticsEnum =
    std::is_same_v<T, VexoAnalyticsEventType> || std::is_same_v<T, VexoAnalyticsApplicationEventType> ||
    std::is_same_v<T, VexoAnalyticsGameEventType> || std::is_same_v<T, VexoAnalyticsIAPEventType> ||
    std::is_same_v<T, VexoAnalyticsIAPEventStore> || std::is_same_v<T, VexoAnalyticsAdType> ||
    std::is_same_v<T, VexoAnalyticsAdEventType> || std::is_same_v<T, VexoAnalyticsAdErrorType> ||
    std::is_same_v<T, VexoAnalyticsLogEventType>;

// ---- [SECTION] parameter values ---------------------------------------------------------------

// A reference to an arbitrary object carried as a parameter (a purchase record, whatever an ad caller
// hands in). It keeps its exact type: As<T>() gives the object only for that type.
class ParamObject {
 public:
  template <class T>
  explicit ParamObject(std::shared_ptr<T> value)
      : _value(std::move(value)), _type(typeid(T)), _text(MakeText<T>()) {}

  template <class T>
  std::shared_ptr<T> As() const {
    if (_type != std::type_index(typeid(T))) return nullptr;
    return std::static_pointer_cast<T>(std::const_pointer_cast<void>(_value));
  }
  std::type_index Type() const { return _type; }
  std::string TypeName() const { return engine::DemangleTypeName(_type.name()); }
  // The object's own ToString() when it has one, otherwise its type name.
  std::string ToString() const { return _text(_value.get()); }
  bool operator==(const ParamObject& other) const { return _value == other._value; }

 private:
  template <class T>
  static auto MakeText() -> std::string (*)(const void*) {
    if constexpr (requires(const T& t) { { t.ToString() } -> std::convertible_to<std::string>; })
      return [](const void* p) { return std::string(static_cast<const T*>(p)->ToString()); };
    else
      return [](const void*) { return engine::TypeNameOf<T>(); };
  }

  std::shared_ptr<const void> _value;
  std::type_index _type;
  std::string (*_text)(const void*);
};

// One parameter: null, text, a 32-bit integer, a 32-bit float, a value of one of the enumerations (it
// keeps its type) or an object reference.
using ParamValue =
    std::variant<std::nullptr_t, std::string, int32_t, float, VexoAnalyticsEventType,
                 VexoAnalyticsApplicationEventType, VexoAnalyticsGameEventType, VexoAnalyticsIAPEventType,
                 VexoAnalyticsIAPEventStore, VexoAnalyticsAdType, VexoAnalyticsAdEventType,
                 VexoAnalyticsAdErrorType, VexoAnalyticsLogEventType, ParamObject>;

// An object parameter; a null pointer is the null value.
template <class T>
ParamValue MakeObjectParam(std::shared_ptr<T> object) {
  if (!object) return nullptr;
  return ParamObject(std::move(object));
}

// "null", "text", "int", "float", the enumeration's name, or "object <type>" (for error messages).
std::string ParamKindName(const ParamValue& value);

// Adding a key that the map already holds.
class DuplicateKeyError : public std::invalid_argument {
 public:
  using std::invalid_argument::invalid_argument;
};
// Reading a parameter as a type its value cannot be read as.
class ParamConversionError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// ---- [SECTION] the parameter map --------------------------------------------------------------

// Keys in insertion order; a replaced value keeps its key's place. An entry cleared or removed keeps
// its room (its key's and text's too) for the next key added, so a map filled again and again, as the
// ad senders' reused map is, allocates only when it grows past what it has held.
class VexoEventParams {
 public:
  using Entry = std::pair<std::string, ParamValue>;

  VexoEventParams() = default;
  VexoEventParams(std::initializer_list<Entry> entries);  // throws DuplicateKeyError on a repeated key
  VexoEventParams(const VexoEventParams&) = default;
  VexoEventParams& operator=(const VexoEventParams&) = default;
  // A map moved from is empty (its count goes with its entries) and takes keys again.
  VexoEventParams(VexoEventParams&& other) noexcept
      : _entries(std::move(other._entries)), _count(std::exchange(other._count, 0)) {
    other._entries.clear();
  }
  VexoEventParams& operator=(VexoEventParams&& other) noexcept {
    if (this != &other) {
      _entries = std::move(other._entries);
      _count = std::exchange(other._count, 0);
      other._entries.clear();
    }
    return *this;
  }

  // Throws DuplicateKeyError (naming the key) when the key is already present; nothing changes then.
  void Add(std::string_view key, ParamValue value);
  // Add with a text value, written into the room of an entry let go before.
  void AddText(std::string_view key, std::string_view text);
  // Adds the key or replaces its value.
  void Set(std::string_view key, ParamValue value);
  bool Remove(std::string_view key);
  void Clear();
  // Room for `entries` keys without growing.
  void Reserve(size_t entries) { _entries.reserve(entries); }

  bool ContainsKey(std::string_view key) const { return Find(key) != nullptr; }
  const ParamValue* Find(std::string_view key) const;
  size_t Count() const { return _count; }
  bool Empty() const { return _count == 0; }

  std::vector<Entry>::const_iterator begin() const { return _entries.begin(); }
  std::vector<Entry>::const_iterator end() const { return _entries.begin() + static_cast<std::ptrdiff_t>(_count); }

 private:
  // The next entry with its key set, not yet counted; the caller sets its value and counts it.
  Entry& NextEntry(std::string_view key);
  void ThrowIfPresent(std::string_view key) const;
  // A value let go keeps a text's room but holds on to nothing else (an object it referred to).
  static void LetGo(Entry& entry);

  std::vector<Entry> _entries;  // the first _count are the map; the rest keep their room
  size_t _count = 0;
};

// ---- [SECTION] the record ---------------------------------------------------------------------

struct VexoGameEvent {
  vexo::VexoAnalyticsEventType VexoAnalyticsEventType = vexo::VexoAnalyticsEventType::Undefined;
  vexo::VexoAnalyticsApplicationEventType VexoAnalyticsApplicationEventType = vexo::VexoAnalyticsApplicationEventType::Undefined;
  vexo::VexoAnalyticsGameEventType EventType = vexo::VexoAnalyticsGameEventType::Undefined;
  vexo::VexoAnalyticsIAPEventType VexoAnalyticsIAPEventType = vexo::VexoAnalyticsIAPEventType::Undefined;
  vexo::VexoAnalyticsIAPEventStore VexoAnalyticsIAPStore = vexo::VexoAnalyticsIAPEventStore::Undefined;
  vexo::VexoAnalyticsAdType VexoAnalyticsAdType = vexo::VexoAnalyticsAdType::Undefined;
  vexo::VexoAnalyticsAdEventType VexoAnalyticsAdEventType = vexo::VexoAnalyticsAdEventType::Undefined;
  std::shared_ptr<VexoEventParams> EventParams;  // shared by every copy; null until made

  // The map, made when the record has none (shared from then on by copies taken afterwards).
  VexoEventParams& Params();

  // One parameter converted to T:
  //  - int32_t or an analytics enumeration: the stored number (integers and every enumeration are
  //    interchangeable); absent -> 0; null or any other kind -> ParamConversionError;
  //  - std::string: the text; absent or null -> ""; std::optional<std::string>: absent or null -> nullopt;
  //    any other kind -> ParamConversionError;
  //  - std::optional<float>: a stored float; absent or null -> nullopt; anything else (an integer
  //    too) -> ParamConversionError;
  //  - std::shared_ptr<U>: an object of exactly type U; absent or null -> nullptr; any other kind or
  //    object type -> ParamConversionError.
  // Throws std::logic_error when the record has no map.
  template <class T>
  T TryGetParam(std::string_view key) const;

 private:
  const ParamValue* FindParamOrThrowWithoutMap(std::string_view key) const;
  [[noreturn]] static void ThrowConversion(std::string_view key, const ParamValue& value, std::string_view wanted);
};

template <class T>
T VexoGameEvent::TryGetParam(std::string_view key) const {
  const ParamValue* value = FindParamOrThrowWithoutMap(key);
  if constexpr (std::is_same_v<T, int32_t> || IsAnalyticsEnum<T>) {
    if (value == nullptr) return T{};
    return std::visit(
        [&](const auto& v) -> T {
          using V = std::decay_t<decltype(v)>;
          if constexpr (std::is_same_v<V, int32_t>) return static_cast<T>(v);
          else if constexpr (IsAnalyticsEnum<V>) return static_cast<T>(static_cast<int32_t>(v));
          else ThrowConversion(key, *value, IsAnalyticsEnum<T> ? "an enumeration" : "an integer");
        },
        *value);
  } else if constexpr (std::is_same_v<T, std::string> || std::is_same_v<T, std::optional<std::string>>) {
    if (value == nullptr || std::holds_alternative<std::nullptr_t>(*value)) return T{};
    if (const auto* s = std::get_if<std::string>(value)) return T{*s};
    ThrowConversion(key, *value, "text");
  } else if constexpr (std::is_same_v<T, std::optional<float>>) {
    if (value == nullptr || std::holds_alternative<std::nullptr_t>(*value)) return std::nullopt;
    if (const auto* f = std::get_if<float>(value)) return *f;
    ThrowConversion(key, *value, "an optional float");
  } else if constexpr (requires { typename T::element_type; } &&
                       std::is_same_v<T, std::shared_ptr<typename T::element_type>>) {
    using U = typename T::element_type;
    if (value == nullptr || std::holds_alternative<std::nullptr_t>(*value)) return nullptr;
    if (const auto* o = std::get_if<ParamObject>(value))
      if (auto p = o->As<U>()) return p;
    ThrowConversion(key, *value, "object " + engine::TypeNameOf<U>());
  } else {
    static_assert(sizeof(T) == 0, "TryGetParam reads int32_t, analytics enumerations, text, optional float or shared_ptr");
  }
}

// ---- [SECTION] parameter keys -----------------------------------------------------------------

struct EventParam {
  static constexpr const char* Undefined = "undefined";
  static constexpr const char* CustomEventID = "eventName";
  static constexpr const char* MissionID = "missionID";
  static constexpr const char* MissionType = "missionType";
  static constexpr const char* MissionName = "missionName";
  static constexpr const char* MissionAttempt = "missionAttempt";
  static constexpr const char* MissionProgress = "missionProgress";
  static constexpr const char* IsTutorial = "isTutorial";
  static constexpr const char* TimeInApp = "timeInApp";
  static constexpr const char* Timestamp = "timestamp";
  static constexpr const char* FunnelStep = "funnelStep";
  static constexpr const char* FunnelLabel = "funnelLabel";
  static constexpr const char* FunnelValue = "funnelValue";
  static constexpr const char* Platform = "platform";
  static constexpr const char* SDKVersion = "sdkVersion";
  static constexpr const char* UserScore = "userScore";
  static constexpr const char* LevelCollection1 = "levelCollection1";
  static constexpr const char* LevelCollection2 = "levelCollection2";
  static constexpr const char* UserLevel = "userLevel";
  static constexpr const char* UserXp = "userXP";
  static constexpr const char* ADProvider = "adProvider";
  static constexpr const char* ADProviderVersion = "adProviderVersion";
  static constexpr const char* ADProviderError = "adProviderError";
  static constexpr const char* ADRequestTimeMs = "adRequestTimeMs";
  static constexpr const char* ADSdkVersion = "adSdkVersion";
  static constexpr const char* ADStatus = "adStatus";
  static constexpr const char* ADType = "adType";
  static constexpr const char* ADErrorType = "adErrorType";
  static constexpr const char* ADWaterfallIndex = "adWaterfallIndex";
  static constexpr const char* AchievementID = "achievementID";
  static constexpr const char* AchievementName = "achievementName";
  static constexpr const char* SystemName = "systemName";
  static constexpr const char* SystemVersion = "systemVersion";
  static constexpr const char* IsSuccess = "isSuccess";
  static constexpr const char* AdditionalData = "additionalData";
  static constexpr const char* Message = "message";
  static constexpr const char* MessageValue = "messageValue";
  static constexpr const char* ErrorType = "errorType";
  static constexpr const char* ADPlacement = "placement";
  static constexpr const char* ElapsedTime = "elapsedTime";
  static constexpr const char* Cost = "cost";
  static constexpr const char* PurchaseLocation = "purchaseLocation";
  static constexpr const char* ItemType = "itemType";
  static constexpr const char* ItemId = "itemId";
  static constexpr const char* Reward = "reward";
  static constexpr const char* TransactionID = "transactionID";
  static constexpr const char* TransactionName = "transactionName";
  static constexpr const char* TransactionReceipt = "transactionReceipt";
  static constexpr const char* TransactionReceiptSignature = "transactionReceiptSignature";
  static constexpr const char* TransactionServer = "transactionServer";
  static constexpr const char* TransactionType = "transactionType";
  static constexpr const char* TransactorID = "transactorID";
  static constexpr const char* ProductsReceived = "productsReceived";
  static constexpr const char* ProductsSpent = "productsSpent";
  static constexpr const char* SequenceId = "sequenceId";
  static constexpr const char* KeshAnalyticsVersion = "analyticsVersion";
  static constexpr const char* ModelName = "modelName";
  static constexpr const char* ModelVersion = "modelVersion";
  static constexpr const char* ModelProvider = "modelProvider";
  static constexpr const char* ModelStatus = "modelStatus";
  static constexpr const char* ModelInput = "modelInput";
  static constexpr const char* ModelOutput = "modelOutput";
  static constexpr const char* ExperimentName = "experimentName";
  static constexpr const char* ExperimentCohort = "experimentCohort";
  static constexpr const char* CoreContextInfo = "coreContextInfo";
};

}  // namespace vexo
