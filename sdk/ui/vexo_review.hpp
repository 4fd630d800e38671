#pragma once
// The store-review entry points of the review window: opening the window group "Review" and acting on
// a rating (1 to 3: the empty feedback link; 4 and 5: the app's store page).
#include <string_view>

namespace vexo {

class VexoReview {
 public:
  static constexpr const char* URLMerch = "";
  static constexpr const char* URLWebsite = "";
  static constexpr const char* AppleID = "";

  // Opens the group named "Review" through the UI manager (which reports a missing group); nothing
  // when the manager lookup gives none.
  static void ShowReview();
  // 1, 2, 3: opens the (empty) link; 4, 5: OpenStore(); anything else: nothing.
  static void ResultRating(int rating);
  // Android: "market://details?id=" + the app's identifier; iPhone: the App Store's write-review
  // page of AppleID; other platforms: nothing.
  static void OpenStore();
  static void OpenWebsite(std::string_view url);
};

}  // namespace vexo
