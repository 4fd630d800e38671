/*
 * Stores named bools and, on each write, shows the matching sprite on the images whose swaps name
 * that parameter. Reading a name that was not written adds no entry.
 */
#include "engine/ui/ui_animator.hpp"

#include "engine/ui/ui_elements.hpp"

namespace engine {

void UiAnimator::SetBool(std::string_view name, bool value) {
  auto it = _bools.find(name);
  if (it == _bools.end()) it = _bools.emplace(std::string(name), Parameter{}).first;
  it->second.value = value;
  // Counts writes that repeat the same value too, and those also set the sprites again.
  ++it->second.writes;
  for (const SpriteSwap& swap : spriteSwaps)
    if (swap.parameter == name)
      if (Image* image = swap.image.TryGet()) image->SetSprite(value ? swap.whenTrue : swap.whenFalse);
}

bool UiAnimator::GetBool(std::string_view name) const {
  auto it = _bools.find(name);
  return it != _bools.end() && it->second.value;
}

int UiAnimator::WriteCount(std::string_view name) const {
  auto it = _bools.find(name);
  return it == _bools.end() ? 0 : it->second.writes;
}

}  // namespace engine
