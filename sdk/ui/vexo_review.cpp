/*
 * Hands review requests to the UI manager and ratings to a link or the platform's store page;
 * everything is static and keeps no state.
 */
#include "sdk/ui/vexo_review.hpp"

#include <string>

#include "engine/app/application.hpp"
#include "sdk/ui/vexo_ui_manager.hpp"

namespace vexo {

void VexoReview::ShowReview() {
  if (VexoUiManager* manager = VexoUiManager::Instance()) manager->InitWindowFindByName("Review");
}

void VexoReview::ResultRating(int rating) {
  if (rating >= 1 && rating <= 3) OpenWebsite(URLWebsite);
  else if (rating == 4 || rating == 5) OpenStore();
}

void VexoReview::OpenStore() {
  switch (engine::Application::Platform()) {
    case engine::RuntimePlatform::Android:
      OpenWebsite("market://details?id=" + engine::Application::Identifier());
      break;
    case engine::RuntimePlatform::IPhonePlayer:
      // The literal is made a std::string first because AppleID is a plain char pointer, and two
      // char pointers cannot be joined with +.
      OpenWebsite(std::string("itms-apps://itunes.apple.com/app/id") + AppleID + "?action=write-review");
      break;
    default:
      break;
  }
}

void VexoReview::OpenWebsite(std::string_view url) { engine::Application::OpenURL(url); }

}  // namespace vexo
