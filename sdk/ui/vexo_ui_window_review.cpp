/*
 * Draws a rating of `count` stars and passes it on, 0 included when the window appears.
 */
#include "sdk/ui/vexo_ui_window_review.hpp"

#include "sdk/ui/vexo_review.hpp"

namespace vexo {

void VexoUiWindowReview::ShowEnabledStar(int count) {
  for (size_t i = 0; i < stars.size(); ++i)
    stars[i]->SetSprite(static_cast<int>(i) < count ? starEnabled : starDisable);
  VexoReview::ResultRating(count);
}

}  // namespace vexo
