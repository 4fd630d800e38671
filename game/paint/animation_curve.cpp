#include "game/paint/animation_curve.hpp"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace game {

AnimationCurve::AnimationCurve(std::initializer_list<Key> keys) : _keys(keys) { Sort(); }

AnimationCurve::AnimationCurve(std::vector<Key> keys) : _keys(std::move(keys)) { Sort(); }

void AnimationCurve::Sort() {
  for (const Key& k : _keys)
    if (!std::isfinite(k.time) || !std::isfinite(k.value))
      throw std::invalid_argument("AnimationCurve: a key's time and value must be finite numbers");
  std::stable_sort(_keys.begin(), _keys.end(), [](const Key& a, const Key& b) { return a.time < b.time; });
}

float AnimationCurve::Evaluate(float time) const {
  if (_keys.empty()) return 0;
  if (!(time > _keys.front().time)) return _keys.front().value;  // NaN reads the first key too
  if (time >= _keys.back().time) return _keys.back().value;
  auto next = std::upper_bound(_keys.begin(), _keys.end(), time, [](float t, const Key& k) { return t < k.time; });
  const Key& b = *next;
  const Key& a = *(next - 1);
  float span = b.time - a.time;
  if (span <= 0) return b.value;
  return a.value + (b.value - a.value) * ((time - a.time) / span);
}

}  // namespace game
