#pragma once
// A value over time given by keys, as the editor's curves are: between two keys the value runs in a
// straight line; before the first key it is the first key's value, after the last the last's. An
// empty curve is 0 everywhere. Up to four keys are held in the curve itself (no heap block), so the
// default curves of a component made in play cost nothing.
//   AnimationCurve lift({{0, 0.5f}, {0.5f, 2.0f}, {1, 0}});
//   float y = lift.Evaluate(0.25f);   // 1.25
#include <array>
#include <cstddef>
#include <initializer_list>
#include <span>
#include <vector>

namespace game {

class AnimationCurve {
 public:
  struct Key {
    float time = 0;
    float value = 0;
  };

  AnimationCurve() = default;
  // Keys in any order; they are kept sorted by time. A non-finite time or value throws
  // std::invalid_argument.
  AnimationCurve(std::initializer_list<Key> keys);
  explicit AnimationCurve(std::vector<Key> keys);

  // A straight line from (t0, v0) to (t1, v1).
  static AnimationCurve Linear(float t0, float v0, float t1, float v1) { return AnimationCurve{{t0, v0}, {t1, v1}}; }
  static AnimationCurve Constant(float value) { return AnimationCurve{{0, value}}; }

  float Evaluate(float time) const;
  std::span<const Key> Keys() const {
    return _count <= kHeldKeys ? std::span<const Key>(_held.data(), _count) : std::span<const Key>(_more);
  }

  static constexpr size_t kHeldKeys = 4;

 private:
  void Take(std::span<const Key> keys);
  void Sort();
  std::array<Key, kHeldKeys> _held{};  // the keys, when there are at most kHeldKeys
  std::vector<Key> _more;              // the keys, when there are more
  size_t _count = 0;
};

}  // namespace game
