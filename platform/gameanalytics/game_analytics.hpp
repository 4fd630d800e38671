#pragma once
// The GameAnalytics service, as the SDK uses it: its component on a scene object, the start of the
// service, and the event calls (progression with or without a score; ad events plain, with a duration
// or with a no-ad reason; error events, each with custom fields and a merge-fields switch; design
// events with or without a value).
//
// This local backend behaves as the service does from our side and records every call (for tests and
// for a person to read):
// - Initialize needs a GameAnalytics component in the loaded scenes; it reads the settings that the
//   component names (a data asset, default "GameAnalyticsSettings", i.e.
//   assets/resources/GameAnalyticsSettings.json) unless a test configured the backend, and needs a game
//   key and a secret key there. The session starts `startDelayFrames` frames later, on the main thread
//   (at once for 0), and `Started` is raised then.
// - An event call before Initialize is dropped with a warning, as the service does; one made after
//   Initialize but before the session has started is held and sent when it starts, in call order; after
//   that events are sent at once. The start is recorded as the notification "SessionStarted" with the
//   number of held events it sent ("heldEventsSent").
// - Settings can script failures: the start (Initialize throws GameAnalyticsError) and single or all
//   event calls (the call throws GameAnalyticsError and the event is not sent).
// - Every event is checked as the service checks it (ga_validator.hpp): one that fails is dropped
//   with one warning naming the rule and the value, recorded with the outcome "invalid" and counted.
// - The game key and secret key are never written to the log or to a recording: a recording shows
//   "***" for a key that is set.
// - Every call goes to the event log under "gameanalytics", with its arguments and outcome.
// - The latest calls and sent events are kept as texts and numbers in slots that keep their room;
//   Calls() and SentEvents() make their JSON trees only when read.
// Main thread only.
#include <cstdint>
#include <deque>
#include <functional>
#include <nlohmann/json.hpp>
#include <initializer_list>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/assets/asset.hpp"
#include "engine/assets/json_reader.hpp"
#include "engine/core/event.hpp"
#include "engine/core/world.hpp"
#include "platform/events/plain_fields.hpp"
#include "platform/gameanalytics/ga_validator.hpp"
#include "platform/recording/local_backend.hpp"
#include "platform/recording/service_recorder.hpp"

namespace platform {

inline constexpr const char* kGameAnalyticsSource = "gameanalytics";  // its recording and scenario section

// ---- [SECTION] the service's enumerations ----------------------------------------------------

enum class GAProgressionStatus : int32_t { Undefined = 0, Start = 1, Complete = 2, Fail = 3 };
enum class GAAdAction : int32_t {
  Undefined = 0, Clicked = 1, Show = 2, FailedShow = 3, RewardReceived = 4, Request = 5, Loaded = 6,
};
enum class GAAdType : int32_t {
  Undefined = 0, Video = 1, RewardedVideo = 2, Playable = 3, Interstitial = 4, OfferWall = 5, Banner = 6,
};
enum class GAAdError : int32_t {
  Undefined = 0, Unknown = 1, Offline = 2, NoFill = 3, InternalError = 4, InvalidRequest = 5, UnableToPrecache = 6,
};
enum class GAErrorSeverity : int32_t { Undefined = 0, Debug = 1, Info = 2, Warning = 3, Error = 4, Critical = 5 };

// Member names ("Complete", "FailedShow", ...); a value outside the enumeration gives its number.
std::string GAEnumName(GAProgressionStatus value);
std::string GAEnumName(GAAdAction value);
std::string GAEnumName(GAAdType value);
std::string GAEnumName(GAAdError value);
std::string GAEnumName(GAErrorSeverity value);

// Custom fields of an event: key and text value, in the order given.
using GAFields = std::vector<std::pair<std::string, std::string>>;

class GameAnalyticsError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// ---- [SECTION] settings ----------------------------------------------------------------------

// The service's settings, a data asset:
//   {"gameKey": "...", "secretKey": "...", "startDelayFrames": 0,
//    "failStart": false, "failAllEvents": false, "failEventNumbers": [2],
//    "resourceCurrencies": ["gems"], "resourceItemTypes": ["boost"]}
// The shipped asset holds placeholders; a release build's real keys come from its secret settings.
struct GameAnalyticsSettings : engine::Asset {
  static constexpr const char* ResourceName = "GameAnalyticsSettings";

  std::string gameKey;    // credential: never logged or recorded
  std::string secretKey;  // credential: never logged or recorded
  int startDelayFrames = 0;            // frames from Initialize until the session starts
  bool failStart = false;              // Initialize throws GameAnalyticsError
  bool failAllEvents = false;          // every event call throws GameAnalyticsError
  std::vector<int> failEventNumbers;   // these event calls (counted from 1) throw GameAnalyticsError
  std::vector<std::string> resourceCurrencies;  // the currencies resource events may name
  std::vector<std::string> resourceItemTypes;   // the item types resource events may name

  void Read(const engine::JsonReader& r);
};

// ---- [SECTION] the SDK -----------------------------------------------------------------------

// The service's component; Initialize looks for it in the loaded scenes.
class GameAnalytics : public engine::Component {
 public:
  // The settings asset this object carries.
  std::string settingsResource = GameAnalyticsSettings::ResourceName;

  // Starts the service (see the file comment). Throws GameAnalyticsError without a component, with
  // missing settings or keys, or on a scripted failure. A second call after a successful one only warns.
  static void Initialize();
  // True once the session has started.
  static bool IsInitialized();

  static void AddProgressionEvent(GAProgressionStatus status, const std::string& progression01,
                                  const std::string& progression02, const std::string& progression03,
                                  const std::optional<GAFields>& fields, bool mergeFields);
  static void AddProgressionEvent(GAProgressionStatus status, const std::string& progression01,
                                  const std::string& progression02, const std::string& progression03,
                                  int32_t score, const std::optional<GAFields>& fields, bool mergeFields);
  static void AddAdEvent(GAAdAction action, GAAdType type, const std::string& sdkName, const std::string& placement,
                         const std::optional<GAFields>& fields, bool mergeFields);
  static void AddAdEvent(GAAdAction action, GAAdType type, const std::string& sdkName, const std::string& placement,
                         int64_t duration, const std::optional<GAFields>& fields, bool mergeFields);
  static void AddAdEvent(GAAdAction action, GAAdType type, const std::string& sdkName, const std::string& placement,
                         GAAdError noAdReason, const std::optional<GAFields>& fields, bool mergeFields);
  // A null message is sent as null.
  static void AddErrorEvent(GAErrorSeverity severity, const std::optional<std::string>& message,
                            const std::optional<GAFields>& fields, bool mergeFields);
  static void AddDesignEvent(const std::string& eventId);
  static void AddDesignEvent(const std::string& eventId, float value);
  // Amount in the currency's smallest unit (cents).
  static void AddBusinessEvent(const std::string& currency, int32_t amount, const std::string& itemType,
                               const std::string& itemId, const std::string& cartType);
  static void AddResourceEvent(GAResourceFlowType flowType, const std::string& currency, float amount,
                               const std::string& itemType, const std::string& itemId);
};

// ---- [SECTION] the local backend --------------------------------------------------------------

// One call made to the service, as recorded.
struct GameAnalyticsCall {
  std::string call;             // "Initialize", "AddProgressionEvent", "AddAdEvent", "AddErrorEvent", "AddDesignEvent"
  nlohmann::ordered_json args;  // the arguments by name (keys masked)
  // "started" / "starting" (Initialize), "sent", "held" (until the session starts), "dropped" (before
  // Initialize), "invalid" (the service would refuse it), "failed" (scripted failure), "ignored" (a
  // repeated Initialize)
  std::string outcome;
  int frame = 0;

  // {"service": "gameanalytics", "call": ..., <args>, "outcome": ..., "frame": ...}
  nlohmann::ordered_json ToJson() const;
};

// One argument of a call, borrowed for the call: a text, number, boolean or null, or an event's
// custom fields (null when not given).
struct GAArg {
  GAArg() = default;
  template <class V>
  GAArg(std::string_view key, V&& v) : value(key, std::forward<V>(v)) {}
  GAArg(std::string_view key, const std::optional<GAFields>& custom)
      : value(key, nullptr), fields(custom ? &*custom : nullptr) {}
  GAArg(PlainField v) : value(v) {}  // NOLINT(google-explicit-constructor): a field is an argument

  PlainField value;
  const GAFields* fields = nullptr;
};

// A call as the backend keeps it: its texts in buffers that keep their room from call to call, so
// keeping a call in steady play allocates nothing; the JSON tree is made only when read.
class GAKeptCall {
 public:
  // Takes the room of a typical call at once.
  void Reserve();
  void Assign(std::string_view call, std::span<const GAArg> args, std::string_view outcome, int frame);
  void SetOutcome(std::string_view outcome) { _outcome = outcome; }
  GameAnalyticsCall Tree() const;

 private:
  struct Piece {
    uint32_t at = 0, size = 0;
  };
  struct Arg {
    Piece key, text;  // text: a Text value
    PlainField value;  // its kind and number (its key and text are the pieces)
    bool isFields = false;
    uint32_t firstField = 0, fieldCount = 0;
  };
  Piece Keep(std::string_view text);
  std::string_view View(Piece p) const { return std::string_view(_text).substr(p.at, p.size); }

  std::string _call;
  std::string _outcome;
  int _frame = 0;
  std::string _text;  // every key and text value, one after another
  std::vector<Arg> _args;
  std::vector<std::pair<Piece, Piece>> _fields;  // the custom fields' keys and values, in order
};

// The latest kKeptEntries calls in slots reused oldest first, every slot's room taken when it is made.
class GAKeptCalls {
 public:
  GAKeptCalls();
  GAKeptCall& Next();
  size_t Size() const { return _count; }
  const GAKeptCall& operator[](size_t i) const { return _slots[(_oldest + i) % _slots.size()]; }

 private:
  std::vector<GAKeptCall> _slots;
  size_t _count = 0;
  size_t _oldest = 0;
};

class GameAnalyticsBackend final : public engine::IWorldService {
 public:
  explicit GameAnalyticsBackend(engine::World& world) : _world(world) {}
  // The current world's backend.
  static GameAnalyticsBackend& Get();

  // Settings used by the next Initialize in place of the component's settings asset.
  void Configure(GameAnalyticsSettings settings) { _configured = std::move(settings); }

  // Every call, in call order: the latest, as the recorder keeps. The trees are made when first read
  // and kept up to date from then on.
  const std::deque<GameAnalyticsCall>& Calls() const { return View(_calls, _callsView, _callsViewed); }
  // The events the service has received, in the order it received them (the latest, as above).
  const std::deque<GameAnalyticsCall>& SentEvents() const { return View(_sent, _sentView, _sentViewed); }
  bool IsStarted() const { return _started; }
  bool InitializeCalled() const { return _initializeCalled; }
  // Events dropped because the service would refuse them (see ga_validator.hpp).
  int InvalidEvents() const { return _invalidEvents; }
  // Raised on the main thread when the session starts.
  engine::Event<> Started;
  // The same calls as JSON entries, as the event log gets them (source "gameanalytics").
  const ServiceRecorder& Recording() const { return _recording; }

  // Used by GameAnalytics.
  void Initialize();
  void Event(std::string_view call, std::span<const GAArg> args, const GAValidation& validation = {});
  void Event(std::string_view call, std::initializer_list<GAArg> args, const GAValidation& validation = {}) {
    Event(call, std::span<const GAArg>(args.begin(), args.size()), validation);
  }
  const GameAnalyticsSettings& Settings() const { return _settings; }

 private:
  void Tick();
  void Start();
  // Records the call and keeps it; the kept copy.
  const GAKeptCall& Record(std::string_view call, std::span<const GAArg> args, std::string_view outcome);
  void KeepSent(const GAKeptCall& call);
  static const std::deque<GameAnalyticsCall>& View(const GAKeptCalls& kept, std::deque<GameAnalyticsCall>& view,
                                                   bool& viewed);

  engine::World& _world;
  std::optional<GameAnalyticsSettings> _configured;
  GameAnalyticsSettings _settings;
  bool _initializeCalled = false;
  bool _started = false;
  int _framesLeft = 0;
  int _eventNumber = 0;
  GAKeptCalls _calls;
  std::vector<GAKeptCall> _held;
  GAKeptCalls _sent;
  // The kept calls as trees, made when a reader first asks.
  mutable std::deque<GameAnalyticsCall> _callsView, _sentView;
  mutable bool _callsViewed = false, _sentViewed = false;
  int _invalidEvents = 0;
  ServiceRecorder _recording{kGameAnalyticsSource};
  UpdateTick _tick{_world, [this] { Tick(); }};  // declared last: gone before the rest
};

}  // namespace platform
