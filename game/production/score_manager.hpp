#pragma once
// ScoreManager: the level's HUD of carried resources: one bar per resource kind (shown while the
// player carries at least one item of the kind) with its counter text. Bars and counters are indexed
// by the bar index of StackController::GetNum (Strawberry 0, Apple 1, Pumpkin 2, Carrot 3, Corn 4,
// Diamond 5, Blueberry 6); the HUD must hold both for every index 0 to 6.
#include <cstddef>
#include <vector>

#include "engine/core/world.hpp"
#include "engine/ui/ui_elements.hpp"

namespace game {

class ScoreManager : public engine::Component {
 public:
  static constexpr size_t kBarCount = 7;

  std::vector<engine::Ref<engine::GameObject>> BarResources;  // by bar index
  std::vector<engine::Ref<engine::Text>> TmpResources;        // the bars' counters, by bar index

  // The bar / counter of an index; std::logic_error naming the HUD when it has none there (or it
  // was destroyed).
  engine::GameObject& Bar(int index) const;
  engine::Text& Counter(int index) const;
};

}  // namespace game
