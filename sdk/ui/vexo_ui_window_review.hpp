#pragma once
// The five-star review window: a tap on a star lights the stars up to it and acts on the rating at
// once (VexoReview::ResultRating: 4 and 5 lead to the store, 1 to 3 to the feedback link). Showing
// the window lights no star. The template binds its star buttons to ShowEnabledStar(1..5).
#include <memory>
#include <vector>

#include "engine/core/world.hpp"
#include "engine/render/sprite.hpp"
#include "engine/ui/ui_elements.hpp"

namespace vexo {

class VexoUiWindowReview : public engine::Component {
 public:
  std::vector<engine::Ref<engine::Image>> stars;  // left to right
  std::shared_ptr<engine::Sprite> starEnabled;    // a lit star
  std::shared_ptr<engine::Sprite> starDisable;    // an unlit star

  // Star i (from 0) is lit when i < count; then VexoReview::ResultRating(count).
  void ShowEnabledStar(int count);

 protected:
  void OnActivated() override { ShowEnabledStar(0); }
};

}  // namespace vexo
