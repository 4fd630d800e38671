/*
 * Stores keys in time order and reads values between them. Both constructors pick the store by key
 * count, the fixed array for up to four and the vector beyond, then sort it. Evaluate depends on
 * that order and does no sorting of its own.
 */
#include "game/paint/animation_curve.hpp"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace game {

AnimationCurve::AnimationCurve(std::initializer_list<Key> keys) {
  Take(std::span<const Key>(keys.begin(), keys.size()));
  Sort();
}

AnimationCurve::AnimationCurve(std::vector<Key> keys) {
  if (keys.size() > kHeldKeys) {
    // `_count` comes from `_more`, since `keys` no longer holds the keys after the move.
    _more = std::move(keys);
    _count = _more.size();
  } else {
    Take(keys);
  }
  Sort();
}

void AnimationCurve::Take(std::span<const Key> keys) {
  _count = keys.size();
  if (_count <= kHeldKeys) std::copy(keys.begin(), keys.end(), _held.begin());
  else _more.assign(keys.begin(), keys.end());
}

void AnimationCurve::Sort() {
  // The check runs before sorting because a NaN time would break the ordering the sort needs.
  for (const Key& k : Keys())
    if (!std::isfinite(k.time) || !std::isfinite(k.value))
      throw std::invalid_argument("AnimationCurve: a key's time and value must be finite numbers");
  const auto earlier = [](const Key& a, const Key& b) { return a.time < b.time; };
  if (_count > kHeldKeys) {
    std::stable_sort(_more.begin(), _more.end(), earlier);
    return;
  }
  // A few held keys: an insertion sort, stable like the one above and without its buffer.
  for (size_t i = 1; i < _count; ++i)
    for (size_t j = i; j > 0 && earlier(_held[j], _held[j - 1]); --j) std::swap(_held[j], _held[j - 1]);
}

float AnimationCurve::Evaluate(float time) const {
  const std::span<const Key> keys = Keys();
  if (keys.empty()) return 0;
  if (!(time > keys.front().time)) return keys.front().value;  // NaN reads the first key too
  if (time >= keys.back().time) return keys.back().value;
  // The two range checks above guarantee a key on both sides of `time`, so `next - 1` is valid.
  // Keys (0, 0) and (2, 10) at 0.5 give 0 + 10 * 0.25 = 2.5.
  auto next = std::upper_bound(keys.begin(), keys.end(), time, [](float t, const Key& k) { return t < k.time; });
  const Key& b = *next;
  const Key& a = *(next - 1);
  float span = b.time - a.time;
  if (span <= 0) return b.value;
  return a.value + (b.value - a.value) * ((time - a.time) / span);
}

}  // namespace game
