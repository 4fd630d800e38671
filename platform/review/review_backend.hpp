#pragma once
// The local backend of the store's review interface (the interface is review_manager.hpp). It answers
// on the main thread a few frames after the call; its answers come from its settings (a test calls
// Configure, a build reads ReviewSettings from JSON, a scenario file's section "review" goes over them)
// and from lists of scripted answers that let each call answer differently. Every call and its answer
// go to the event log under "review"; nothing else is sent anywhere. A launch without error counts as
// one dialog shown.
// Main thread only.
#include <deque>
#include <memory>
#include <optional>
#include <vector>

#include "engine/assets/asset.hpp"
#include "engine/assets/json_reader.hpp"
#include "engine/core/world.hpp"
#include "platform/recording/local_backend.hpp"
#include "platform/recording/service_recorder.hpp"
#include "platform/review/review_manager.hpp"

namespace platform {

inline constexpr const char* kReviewSource = "review";  // its recording and scenario section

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
  static constexpr const char* ResourceName = "ReviewSettings";
  int requestDelayFrames = 2;  // frames until a request answers (at least 1)
  int launchDelayFrames = 2;   // frames until a launch answers (at least 1)
  int requestError = 0;        // the code of every unscripted request
  int launchError = 0;         // the code of every unscripted launch
  std::deque<ScriptedReviewStep> requestScript;    // answers of the next requests, in order
  std::deque<ScriptedReviewStep> launchScript;     // answers of the next launches, in order

  void Read(const engine::JsonReader& r);
};

// The store's side, one per world.
class ReviewBackend final : public ReviewService {
 public:
  enum class CallKind { RequestReviewFlow, LaunchReviewFlow };
  struct Call {
    CallKind kind = CallKind::RequestReviewFlow;
    int frame = 0;       // frame of the call
    int infoId = 0;      // request: the info it yielded; launch: the info it was given (0: none)
    bool answered = false;
    ReviewErrorCode error = ReviewErrorCode::NoError;  // once answered
  };

  explicit ReviewBackend(engine::World& world);
  ReviewBackend(const ReviewBackend&) = delete;
  ReviewBackend& operator=(const ReviewBackend&) = delete;
  // The current world's local backend (std::logic_error when another backend was installed).
  static ReviewBackend& Get();

  // Replaces the settings (and their scripts); calls already made answer as they were set up.
  void Configure(ReviewSettings settings);
  void ScriptRequest(ScriptedReviewStep step) { _settings.requestScript.push_back(step); }
  void ScriptLaunch(ScriptedReviewStep step) { _settings.launchScript.push_back(step); }

  std::shared_ptr<ReviewRequestOperation> RequestReviewFlow() override;
  std::shared_ptr<ReviewLaunchOperation> LaunchReviewFlow(const std::shared_ptr<PlayReviewInfo>& info) override;

  const std::vector<Call>& Calls() const { return _calls; }
  int CallCount(CallKind kind) const;
  int DialogsShown() const { return _dialogsShown; }  // launches answered without error
  int PendingCalls() const { return static_cast<int>(_pending.size()); }
  // Every call and every answer, as the event log gets them (source "review").
  const ServiceRecorder& Recording() const { return _recording; }

 private:
  struct Pending {
    std::shared_ptr<ReviewOperation> operation;
    size_t call;  // index in _calls
    int framesLeft;
    int error;
    std::shared_ptr<PlayReviewInfo> launched;  // the info a launch was given
  };
  void Tick();
  void Answer(Pending& pending);

  engine::World& _world;
  ReviewSettings _settings;
  std::vector<Call> _calls;
  std::vector<Pending> _pending;
  std::vector<int> _usedInfos;  // ids of infos already launched
  int _nextInfoId = 1;
  int _dialogsShown = 0;
  ServiceRecorder _recording{kReviewSource};
  UpdateTick _tick{_world, [this] { Tick(); }};
};

const char* ReviewCallKindName(ReviewBackend::CallKind kind);  // "RequestReviewFlow", "LaunchReviewFlow"

}  // namespace platform
