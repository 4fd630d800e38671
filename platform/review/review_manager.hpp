#pragma once
// The store's in-app review interface, as the SDK uses it: request the review flow (which yields a
// review-info object), then launch the flow with that object. Each step is an asynchronous operation
// that reports an error code; 0 (NoError) means no error.
//
// This is the vendor's shape only: `ReviewService::Get()` is the current world's store, the local
// backend (review_backend.hpp) unless another was installed first
// (`BackendSlot<ReviewService>::Of().Install(...)`). The SDK holds a ReviewManager, which calls it.
//
// Contract every backend keeps (the store's rules from our side):
// - Answers come on the main thread, never within the call.
// - A request that succeeds yields a new review-info object; a failed one yields none.
// - A launch needs a review-info object from a successful request that has not been launched yet; a
//   launch without one, or with one already used, answers ErrorLaunchingFlow.
// - A launch without error means the store accepted the flow; whether the player rated the game is
//   never told.
// Main thread only.
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/async_operation.hpp"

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

// The store's side.
class ReviewService {
 public:
  virtual ~ReviewService() = default;
  // The current world's store (made on first use: the local backend unless another was installed).
  static ReviewService& Get();

  virtual std::shared_ptr<ReviewRequestOperation> RequestReviewFlow() = 0;
  virtual std::shared_ptr<ReviewLaunchOperation> LaunchReviewFlow(const std::shared_ptr<PlayReviewInfo>& info) = 0;
};

// The manager object the SDK holds and reuses: the two operations, on the current world's service.
class ReviewManager {
 public:
  std::shared_ptr<ReviewRequestOperation> RequestReviewFlow();
  std::shared_ptr<ReviewLaunchOperation> LaunchReviewFlow(const std::shared_ptr<PlayReviewInfo>& info);
};

}  // namespace platform
