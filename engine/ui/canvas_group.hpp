#pragma once
// The shared state of a UI subtree: its opacity and whether it takes input. Headless nothing is drawn;
// the group keeps its state for code and tests to read.
#include <algorithm>

#include "engine/core/world.hpp"

namespace engine {

class CanvasGroup : public Component {
 public:
  // 0 (invisible) .. 1 (opaque), clamped; multiplies the opacity of everything under the group.
  float Alpha() const { return _alpha; }
  void SetAlpha(float alpha) { _alpha = std::clamp(alpha, 0.0f, 1.0f); }
  // Whether the controls under the group respond to the pointer.
  bool Interactable() const { return _interactable; }
  void SetInteractable(bool on) { _interactable = on; }
  // Whether the elements under the group catch pointer ray casts.
  bool BlocksRaycasts() const { return _blocksRaycasts; }
  void SetBlocksRaycasts(bool on) { _blocksRaycasts = on; }

 private:
  float _alpha = 1;
  bool _interactable = true;
  bool _blocksRaycasts = true;
};

}  // namespace engine
