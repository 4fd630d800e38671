/*
 * Runs the store's review flow as a routine on a singleton component. Review checks the saved flag
 * and the running routine, then starts WaitReview, which suspends once for the request and once
 * for the launch.
 */
#include "sdk/engage/vexo_app_review_google_play.hpp"

#include "engine/core/run_state.hpp"
#include "engine/log/log.hpp"
#include "platform/savefile/save_file.hpp"

namespace vexo {

// The instance and the closing flag belong to one run.
const bool VexoAppReviewGooglePlay::kForgottenWithTheRun = engine::OnResetRunState([] {
  _instance = nullptr;
  // Left true from an earlier run, this flag would keep Instance from finding or creating a
  // component in the next one.
  _isApplicationQuitting = false;
});

VexoAppReviewGooglePlay* VexoAppReviewGooglePlay::Instance() {
  if (!_instance.IsAlive() && !_isApplicationQuitting) {
    if (auto* found = engine::FindFirstObjectOfType<VexoAppReviewGooglePlay>()) {
      _instance = found;
    } else {
      auto& go = engine::GameObject::Create("[SINGLETON]" + engine::TypeNameOf<VexoAppReviewGooglePlay>());
      _instance = &go.AddComponent<VexoAppReviewGooglePlay>();
      engine::DontDestroyOnLoad(go);
    }
  }
  return _instance.TryGet();
}

void VexoAppReviewGooglePlay::OnDestroyed() { _isApplicationQuitting = true; }

void VexoAppReviewGooglePlay::Review() {
  if (platform::SaveFile::Load(_nameKeyReview, false)) return;
  if (IsReviewing()) return;
  // The handle must be kept, as IsReviewing tests it to refuse a second start.
  _waitReview = engine::StartRoutine(*this, WaitReview());
}

engine::Routine VexoAppReviewGooglePlay::WaitReview() {
  if (!_reviewManager) _reviewManager = std::make_shared<platform::ReviewManager>();
  auto request = _reviewManager->RequestReviewFlow();
  co_yield request;
  // The error is tested before GetResult, so a failed request never reaches the launch.
  if (request->Error() != platform::ReviewErrorCode::NoError) {
    engine::Log::Error("VexoReview: " + platform::ReviewErrorCodeName(request->Error()));
    co_return;
  }
  _playReviewInfo = request->GetResult();
  auto launch = _reviewManager->LaunchReviewFlow(_playReviewInfo);
  co_yield launch;
  // Dropped whether or not the launch succeeded; the next attempt requests fresh info.
  _playReviewInfo = nullptr;
  if (launch->Error() == platform::ReviewErrorCode::NoError) {
    platform::SaveFile::Save(_nameKeyReview, true);
  } else {
    engine::Log::Error("VexoReview: " + platform::ReviewErrorCodeName(launch->Error()));
  }
}

}  // namespace vexo
