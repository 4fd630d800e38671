#pragma once
// The store's in-app review interface, as the SDK uses it: request the review flow (which yields a
// review-info object), then launch the flow with that object. Each step is an asynchronous operation
// that reports an error code; 0 (NoError) means no error.
//
// This local backend stands in for the store: it answers on the main thread a few frames after the
// call (never within the call), its answers come from its settings (a test calls Configure, a build
// reads ReviewSettings from JSON) and from lists of scripted answers that let each call answer
// differently. Every call is recorded with its answer; nothing else is sent anywhere.
//
// Rules (those of the store from our side):
// - A request that succeeds yields a new review-info object; a failed one yields none.
// - A launch needs a review-info object from a successful request that has not been launched yet; a
//   launch without one, or with one already used, answers ErrorLaunchingFlow.
// - A launch without error means the store accepted the flow; whether the player rated the game is
//   never told (the backend counts it as one dialog shown).
// Main thread only.
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "engine/assets/asset.hpp"
#include "engine/assets/json_reader.hpp"
#include "engine/core/async_operation.hpp"
#include "engine/core/world.hpp"

namespace platform {

enum class ReviewErrorCode : int {
  NoError = 0,
  PlayStoreNotFound = 1,    // no store app on the device
  ErrorRequestingFlow = 2,  // the store could not prepare the flow
  ErrorLaunchingFlow = 3,   // the flow could not be shown (or the review info is missing or used)
};

// "NoError", "PlayStoreNotFound", ...; a value outside the list gives its number ("7").
std::string ReviewErrorCodeName(ReviewErrorCode code);

// What a successful request yields; good for one launch.
class PlayReviewInfo {
 public:
  explicit PlayReviewInfo(int id) : _id(id) {}
  int Id() const { return _id; }  // 1, 2, ... per backend

 private:
  int _id;
};

// One step of the interface: done on the main thread with its error code (and the request's result).
class ReviewOperation : public engine::AsyncOperation {
 public:
  ReviewErrorCode Error() const { return _error; }
  void SetError(ReviewErrorCode error) { _error = error; }

 private:
  ReviewErrorCode _error = ReviewErrorCode::NoError;
};

class ReviewRequestOperation : public ReviewOperation {
 public:
  // The review info of a request without error; nullptr otherwise (and before it is done).
  const std::shared_ptr<PlayReviewInfo>& GetResult() const { return _info; }
  void SetResult(std::shared_ptr<PlayReviewInfo> info) { _info = std::move(info); }

 private:
  std::shared_ptr<PlayReviewInfo> _info;
};

using ReviewLaunchOperation = ReviewOperation;

// One scripted answer; fields left out take the backend's settings.
struct ScriptedReviewStep {
  std::optional<int> delayFrames;
  std::optional<int> error;  // the error code to answer with

  void Read(const engine::JsonReader& r);
};

// Settings of the local backend; readable from JSON as a data asset:
//   {"requestDelayFrames": 2, "launchDelayFrames": 3, "requestError": 0, "launchError": 0,
//    "requestScript": [{"error": 1}], "launchScript": []}
// A code that is no ReviewErrorCode is answered as it is (it is reported by its number).
struct ReviewSettings : engine::Asset {
  int requestDelayFrames = 2;  // frames until a request answers (at least 1)
  int launchDelayFrames = 2;   // frames until a launch answers (at least 1)
  int requestError = 0;        // the code of every unscripted request
  int launchError = 0;         // the code of every unscripted launch
  std::vector<ScriptedReviewStep> requestScript;  // answers of the next requests, in order
  std::vector<ScriptedReviewStep> launchScript;   // answers of the next launches, in order

  void Read(const engine::JsonReader& r);
};

// The store's side, one per world.
class ReviewService final : public engine::IWorldService {
 public:
  enum class CallKind { RequestReviewFlow, LaunchReviewFlow };
  struct Call {
    CallKind kind = CallKind::RequestReviewFlow;
    int frame = 0;       // frame of the call
    int infoId = 0;      // request: the info it yielded; launch: the info it was given (0: none)
    bool answered = false;
    ReviewErrorCode error = ReviewErrorCode::NoError;  // once answered
  };

  explicit ReviewService(engine::World& world);
  ~ReviewService() override;
  ReviewService(const ReviewService&) = delete;
  ReviewService& operator=(const ReviewService&) = delete;
  // The current world's service.
  static ReviewService& Get();

  // Replaces the settings (and their scripts); calls already made answer as they were set up.
  void Configure(ReviewSettings settings);
  void ScriptRequest(ScriptedReviewStep step) { _settings.requestScript.push_back(step); }
  void ScriptLaunch(ScriptedReviewStep step) { _settings.launchScript.push_back(step); }

  std::shared_ptr<ReviewRequestOperation> RequestReviewFlow();
  std::shared_ptr<ReviewLaunchOperation> LaunchReviewFlow(const std::shared_ptr<PlayReviewInfo>& info);

  const std::vector<Call>& Calls() const { return _calls; }
  int CallCount(CallKind kind) const;
  int DialogsShown() const { return _dialogsShown; }  // launches answered without error
  int PendingCalls() const { return static_cast<int>(_pending.size()); }
  // Called with one JSON object per answered call (the --events log).
  void SetCallListener(std::function<void(const nlohmann::json&)> listener) { _listener = std::move(listener); }

 private:
  struct Pending {
    std::shared_ptr<ReviewOperation> operation;
    size_t call;  // index in _calls
    int framesLeft;
    int error;
    std::shared_ptr<PlayReviewInfo> launched;  // the info a launch was given
  };
  ScriptedReviewStep NextStep(std::vector<ScriptedReviewStep>& script);
  void Tick();
  void Answer(Pending& pending);

  engine::World& _world;
  ReviewSettings _settings;
  std::vector<Call> _calls;
  std::vector<Pending> _pending;
  std::vector<int> _usedInfos;  // ids of infos already launched
  int _nextInfoId = 1;
  int _dialogsShown = 0;
  std::function<void(const nlohmann::json&)> _listener;
  engine::World::HookId _hook = 0;
};

// The manager object the SDK holds and reuses: the two operations, on the current world's service.
class ReviewManager {
 public:
  std::shared_ptr<ReviewRequestOperation> RequestReviewFlow();
  std::shared_ptr<ReviewLaunchOperation> LaunchReviewFlow(const std::shared_ptr<PlayReviewInfo>& info);
};

const char* ReviewCallKindName(ReviewService::CallKind kind);  // "RequestReviewFlow", "LaunchReviewFlow"

}  // namespace platform
