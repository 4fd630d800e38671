/*
 * Passes the SDK's review calls to the current world's service and names the error codes. The
 * manager keeps no service of its own but looks it up on each call.
 */
#include "platform/review/review_manager.hpp"

#include "platform/recording/backend_slot.hpp"
#include "platform/review/review_backend.hpp"

namespace platform {

std::string ReviewErrorCodeName(ReviewErrorCode code) {
  switch (code) {
    case ReviewErrorCode::NoError: return "NoError";
    case ReviewErrorCode::PlayStoreNotFound: return "PlayStoreNotFound";
    case ReviewErrorCode::ErrorRequestingFlow: return "ErrorRequestingFlow";
    case ReviewErrorCode::ErrorLaunchingFlow: return "ErrorLaunchingFlow";
  }
  // Reached by a value outside the enum, such as a configured code 7, which gives "7".
  return std::to_string(static_cast<int>(code));
}

ReviewService& ReviewService::Get() { return BackendSlot<ReviewService>::Of().GetOr<ReviewBackend>(); }

std::shared_ptr<ReviewRequestOperation> ReviewManager::RequestReviewFlow() {
  return ReviewService::Get().RequestReviewFlow();
}

std::shared_ptr<ReviewLaunchOperation> ReviewManager::LaunchReviewFlow(const std::shared_ptr<PlayReviewInfo>& info) {
  return ReviewService::Get().LaunchReviewFlow(info);
}

}  // namespace platform
