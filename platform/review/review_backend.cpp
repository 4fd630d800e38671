/*
 * Each request or launch writes a record in `_calls` and queues a `Pending` that holds its delay
 * and error code, both fixed at the time of the call. `Tick` counts the delays down and hands what
 * is due to `Answer`, which completes the record, the recording and then the operation the caller
 * holds. Requests and launches are tied together by info ids: a successful request makes one and a
 * successful launch uses it up.
 */
#include "platform/review/review_backend.hpp"

#include <algorithm>
#include <string>

#include "engine/core/time.hpp"
#include "platform/recording/run_overrides.hpp"
#include "platform/recording/scripted_answers.hpp"

namespace platform {

const char* ReviewCallKindName(ReviewBackend::CallKind kind) {
  return kind == ReviewBackend::CallKind::RequestReviewFlow ? "RequestReviewFlow" : "LaunchReviewFlow";
}

namespace {

// An error code the store can answer with: 0 (none) to 3 (ErrorLaunchingFlow).
void ReadErrorCode(const engine::JsonReader& r, std::string_view key, int& out) {
  // The range is checked only when `Field` reports a value, so a setting left out keeps its
  // default.
  if (r.Field(key, out) && (out < static_cast<int>(ReviewErrorCode::NoError) ||
                            out > static_cast<int>(ReviewErrorCode::ErrorLaunchingFlow)))
    r.Member(key).Fail("must be an error code from 0 to 3 (0 none, 1 PlayStoreNotFound, 2 ErrorRequestingFlow, "
                       "3 ErrorLaunchingFlow)");
}

}  // namespace

void ScriptedReviewStep::Read(const engine::JsonReader& r) {
  ReadDelayFrames(r, "delayFrames", delayFrames);
  // The optional stays empty without the key; an explicit 0 is different, as it makes this one
  // call succeed even when the settings' code is an error.
  if (r.Has("error")) {
    int code = 0;
    ReadErrorCode(r, "error", code);
    error = code;
  }
}

void ReviewSettings::Read(const engine::JsonReader& r) {
  ReadDelayFrames(r, "requestDelayFrames", requestDelayFrames);
  ReadDelayFrames(r, "launchDelayFrames", launchDelayFrames);
  ReadErrorCode(r, "requestError", requestError);
  ReadErrorCode(r, "launchError", launchError);
  r.Field("requestScript", requestScript);
  r.Field("launchScript", launchScript);
}

ReviewBackend::ReviewBackend(engine::World& world) : _world(world) {
  RunOverrides::ApplyTo(kReviewSource, _settings);  // a scenario's answers for this run
}

ReviewBackend& ReviewBackend::Get() { return LocalBackendOf<ReviewBackend, ReviewService>("review store"); }

void ReviewBackend::Configure(ReviewSettings settings) { _settings = std::move(settings); }

int ReviewBackend::CallCount(CallKind kind) const {
  return static_cast<int>(std::count_if(_calls.begin(), _calls.end(), [kind](const Call& c) { return c.kind == kind; }));
}

std::shared_ptr<ReviewRequestOperation> ReviewBackend::RequestReviewFlow() {
  auto op = std::make_shared<ReviewRequestOperation>();
  // With no scripted step left, an empty step stands in, and both `value_or` calls below fall back
  // to the settings.
  ScriptedReviewStep step = TakeNext(_settings.requestScript).value_or(ScriptedReviewStep{});
  _calls.push_back({CallKind::RequestReviewFlow, engine::Time::FrameCount(), 0, false, ReviewErrorCode::NoError});
  _recording.Call("RequestReviewFlow", {}, "requested");
  // The record is pushed first, so `size() - 1` is its index; a pointer would dangle once `_calls`
  // grows. At least one frame keeps the answer out of the call itself.
  _pending.push_back({op, _calls.size() - 1, std::max(1, step.delayFrames.value_or(_settings.requestDelayFrames)),
                      step.error.value_or(_settings.requestError), nullptr});
  return op;
}

std::shared_ptr<ReviewLaunchOperation> ReviewBackend::LaunchReviewFlow(const std::shared_ptr<PlayReviewInfo>& info) {
  auto op = std::make_shared<ReviewLaunchOperation>();
  ScriptedReviewStep step = TakeNext(_settings.launchScript).value_or(ScriptedReviewStep{});
  // A launch without an info is recorded with id 0, which no request yields, since ids start at 1.
  _calls.push_back({CallKind::LaunchReviewFlow, engine::Time::FrameCount(), info ? info->Id() : 0, false,
                    ReviewErrorCode::NoError});
  _recording.Call("LaunchReviewFlow", {{"infoId", info ? info->Id() : 0}}, "requested");
  _pending.push_back({op, _calls.size() - 1, std::max(1, step.delayFrames.value_or(_settings.launchDelayFrames)),
                      step.error.value_or(_settings.launchError), info});
  return op;
}

void ReviewBackend::Tick() {
  // Answers are taken out before they run: a completion callback may make new calls.
  std::vector<Pending> due;
  for (auto it = _pending.begin(); it != _pending.end();) {
    // A delay of 2 goes to 1 on the first tick and is due on the second. Erasing in place keeps
    // the order of the calls, so answers due together run in that order.
    if (--it->framesLeft <= 0) {
      due.push_back(std::move(*it));
      it = _pending.erase(it);
    } else {
      ++it;
    }
  }
  for (auto& p : due) Answer(p);
}

void ReviewBackend::Answer(Pending& pending) {
  Call& call = _calls[pending.call];
  auto error = static_cast<ReviewErrorCode>(pending.error);
  if (call.kind == CallKind::RequestReviewFlow) {
    // The cast holds because `RequestReviewFlow` pairs this kind with a `ReviewRequestOperation`.
    // A failed request leaves the result null and takes no id.
    auto& request = static_cast<ReviewRequestOperation&>(*pending.operation);
    if (error == ReviewErrorCode::NoError) {
      call.infoId = _nextInfoId;
      request.SetResult(std::make_shared<PlayReviewInfo>(_nextInfoId++));
    }
  } else if (error == ReviewErrorCode::NoError) {
    // The store refuses a launch without a fresh review info, whatever was scripted.
    const bool fresh = pending.launched != nullptr &&
                       std::find(_usedInfos.begin(), _usedInfos.end(), pending.launched->Id()) == _usedInfos.end();
    if (fresh) {
      // An info is used up here, not at the call: of two waiting launches with the same info, the
      // first answered without error wins and the second gets ErrorLaunchingFlow. A launch
      // scripted to fail leaves its info usable.
      _usedInfos.push_back(pending.launched->Id());
      ++_dialogsShown;
    } else {
      error = ReviewErrorCode::ErrorLaunchingFlow;
    }
  }
  call.answered = true;
  call.error = error;
  pending.operation->SetError(error);
  _recording.Notification(std::string(ReviewCallKindName(call.kind)) + "Completed",
                          {{"callFrame", call.frame}, {"infoId", call.infoId}, {"error", ReviewErrorCodeName(error)}});
  // This comes last: callbacks must find the error and result set, and a new call made from one
  // can grow `_calls` and invalidate `call`.
  pending.operation->Complete();
}

}  // namespace platform
