#pragma once
// Asks the store, through its in-app review interface, to show its review dialog, and does so
// successfully at most once per installation: "StoreReview" (bool, key/value save file) becomes true
// once a launch of the review flow reported no error, and from then on Review does nothing. The game
// asks at the start of every level from level 3 on.
//
// The component is the SDK's lazily created singleton that survives scene loads: Instance() finds an
// active one or makes "[SINGLETON]vexo::VexoAppReviewGooglePlay", kept across scene loads; once one has
// been destroyed (the application is closing) Instance gives nullptr.
//
// WaitReview, one step per completed wait: make the review manager (once); request the review flow;
// on an error the engine error line "VexoReview: <code name>" and the end; otherwise launch the flow
// with the request's review info; then save "StoreReview" = true, or write the error line. A failed
// step saves nothing, so the next Review tries again. While one WaitReview is running, Review starts
// no second one (two would show the dialog twice). Main thread only.
#include <memory>

#include "engine/core/world.hpp"
#include "engine/routine/routine.hpp"
#include "platform/review/review_manager.hpp"

namespace vexo {

class VexoAppReviewGooglePlay : public engine::Component {
 public:
  static VexoAppReviewGooglePlay* Instance();
  static bool IsApplicationQuitting() { return _isApplicationQuitting; }

  // Starts WaitReview unless "StoreReview" is true or a review is already running.
  void Review();
  engine::Routine WaitReview();

  bool IsReviewing() const { return engine::IsRoutineRunning(_waitReview); }
  const std::shared_ptr<platform::PlayReviewInfo>& PlayReviewInfo() const { return _playReviewInfo; }

 protected:
  void OnDestroyed() override;

 private:
  static constexpr const char* _nameKeyReview = "StoreReview";

  std::shared_ptr<platform::ReviewManager> _reviewManager;    // made on the first request, then reused
  std::shared_ptr<platform::PlayReviewInfo> _playReviewInfo;  // between the request and the launch
  engine::RoutineHandle _waitReview;

  static inline engine::Ref<VexoAppReviewGooglePlay> _instance;
  static inline bool _isApplicationQuitting = false;
  static const bool kForgottenWithTheRun;  // registers the reset of the class-level state above
};

}  // namespace vexo
