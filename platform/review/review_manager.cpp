#include "platform/review/review_manager.hpp"

#include <algorithm>

#include "engine/core/time.hpp"

namespace platform {

std::string ReviewErrorCodeName(ReviewErrorCode code) {
  switch (code) {
    case ReviewErrorCode::NoError: return "NoError";
    case ReviewErrorCode::PlayStoreNotFound: return "PlayStoreNotFound";
    case ReviewErrorCode::ErrorRequestingFlow: return "ErrorRequestingFlow";
    case ReviewErrorCode::ErrorLaunchingFlow: return "ErrorLaunchingFlow";
  }
  return std::to_string(static_cast<int>(code));
}

const char* ReviewCallKindName(ReviewService::CallKind kind) {
  return kind == ReviewService::CallKind::RequestReviewFlow ? "RequestReviewFlow" : "LaunchReviewFlow";
}

void ScriptedReviewStep::Read(const engine::JsonReader& r) {
  r.Field("delayFrames", delayFrames);
  r.Field("error", error);
}

void ReviewSettings::Read(const engine::JsonReader& r) {
  r.Field("requestDelayFrames", requestDelayFrames);
  r.Field("launchDelayFrames", launchDelayFrames);
  r.Field("requestError", requestError);
  r.Field("launchError", launchError);
  r.Field("requestScript", requestScript);
  r.Field("launchScript", launchScript);
}

ReviewService::ReviewService(engine::World& world) : _world(world) {
  _hook = _world.AddPhaseHook(engine::FramePhase::UpdateBegin, [this] { Tick(); });
}

ReviewService::~ReviewService() { _world.RemovePhaseHook(_hook); }

ReviewService& ReviewService::Get() { return engine::World::Current().GetService<ReviewService>(); }

void ReviewService::Configure(ReviewSettings settings) { _settings = std::move(settings); }

int ReviewService::CallCount(CallKind kind) const {
  return static_cast<int>(std::count_if(_calls.begin(), _calls.end(), [kind](const Call& c) { return c.kind == kind; }));
}

ScriptedReviewStep ReviewService::NextStep(std::vector<ScriptedReviewStep>& script) {
  if (script.empty()) return {};
  ScriptedReviewStep step = script.front();
  script.erase(script.begin());
  return step;
}

std::shared_ptr<ReviewRequestOperation> ReviewService::RequestReviewFlow() {
  auto op = std::make_shared<ReviewRequestOperation>();
  ScriptedReviewStep step = NextStep(_settings.requestScript);
  _calls.push_back({CallKind::RequestReviewFlow, engine::Time::FrameCount(), 0, false, ReviewErrorCode::NoError});
  _pending.push_back({op, _calls.size() - 1, std::max(1, step.delayFrames.value_or(_settings.requestDelayFrames)),
                      step.error.value_or(_settings.requestError), nullptr});
  return op;
}

std::shared_ptr<ReviewLaunchOperation> ReviewService::LaunchReviewFlow(const std::shared_ptr<PlayReviewInfo>& info) {
  auto op = std::make_shared<ReviewLaunchOperation>();
  ScriptedReviewStep step = NextStep(_settings.launchScript);
  _calls.push_back({CallKind::LaunchReviewFlow, engine::Time::FrameCount(), info ? info->Id() : 0, false,
                    ReviewErrorCode::NoError});
  _pending.push_back({op, _calls.size() - 1, std::max(1, step.delayFrames.value_or(_settings.launchDelayFrames)),
                      step.error.value_or(_settings.launchError), info});
  return op;
}

void ReviewService::Tick() {
  // Answers are taken out before they run: a completion callback may make new calls.
  std::vector<Pending> due;
  for (auto it = _pending.begin(); it != _pending.end();) {
    if (--it->framesLeft <= 0) {
      due.push_back(std::move(*it));
      it = _pending.erase(it);
    } else {
      ++it;
    }
  }
  for (auto& p : due) Answer(p);
}

void ReviewService::Answer(Pending& pending) {
  Call& call = _calls[pending.call];
  auto error = static_cast<ReviewErrorCode>(pending.error);
  if (call.kind == CallKind::RequestReviewFlow) {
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
      _usedInfos.push_back(pending.launched->Id());
      ++_dialogsShown;
    } else {
      error = ReviewErrorCode::ErrorLaunchingFlow;
    }
  }
  call.answered = true;
  call.error = error;
  pending.operation->SetError(error);
  if (_listener) {
    _listener({{"service", "review"},
               {"call", ReviewCallKindName(call.kind)},
               {"frame", call.frame},
               {"infoId", call.infoId},
               {"error", ReviewErrorCodeName(error)}});
  }
  pending.operation->Complete();
}

std::shared_ptr<ReviewRequestOperation> ReviewManager::RequestReviewFlow() {
  return ReviewService::Get().RequestReviewFlow();
}

std::shared_ptr<ReviewLaunchOperation> ReviewManager::LaunchReviewFlow(const std::shared_ptr<PlayReviewInfo>& info) {
  return ReviewService::Get().LaunchReviewFlow(info);
}

}  // namespace platform
