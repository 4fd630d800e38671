#include "engine/app/random.hpp"

#include <algorithm>
#include <mutex>

#include "engine/core/run_state.hpp"

namespace engine {
namespace {

// PCG32 XSH-RR, O'Neill's reference constants; the stream is fixed.
constexpr uint64_t kMultiplier = 6364136223846793005ULL;
constexpr uint64_t kIncrement = 1442695040888963407ULL;

struct RandomState {
  std::mutex mutex;
  uint64_t state = 0;
};

uint32_t Step(uint64_t& state) {
  uint64_t old = state;
  state = old * kMultiplier + kIncrement;
  auto xorshifted = static_cast<uint32_t>(((old >> 18u) ^ old) >> 27u);
  auto rot = static_cast<uint32_t>(old >> 59u);
  return (xorshifted >> rot) | (xorshifted << ((32u - rot) & 31u));
}

void Seed(uint64_t& state, uint32_t seed) {
  state = 0;
  Step(state);
  state += seed;
  Step(state);
}

RandomState& State() {
  static RandomState* s = [] {
    auto* fresh = new RandomState();
    Seed(fresh->state, 0);
    return fresh;
  }();
  return *s;
}

uint32_t Next() {
  auto& s = State();
  std::lock_guard lock(s.mutex);
  return Step(s.state);
}

}  // namespace

void Random::InitState(uint32_t seed) {
  auto& s = State();
  std::lock_guard lock(s.mutex);
  Seed(s.state, seed);
}

uint32_t Random::NextUInt() { return Next(); }

float Random::Value() {
  // Divide by 2^32 - 1 so both 0 and 1 can come out.
  double v = static_cast<double>(Next()) / 4294967295.0;
  return std::clamp(static_cast<float>(v), 0.0f, 1.0f);
}

float Random::Range(float min, float max) {
  float lo = std::min(min, max);
  float hi = std::max(min, max);
  double v = static_cast<double>(Next()) / 4294967295.0;
  double r = static_cast<double>(lo) + (static_cast<double>(hi) - static_cast<double>(lo)) * v;
  return std::clamp(static_cast<float>(r), lo, hi);  // rounding never leaves the range
}

int Random::Range(int min, int max) {
  if (max <= min) return min;
  auto span = static_cast<uint32_t>(static_cast<int64_t>(max) - static_cast<int64_t>(min));
  // Rejection below 2^32 mod span keeps every value equally likely.
  uint32_t threshold = (0u - span) % span;
  uint32_t r = Next();
  while (r < threshold) r = Next();
  return static_cast<int>(static_cast<int64_t>(min) + static_cast<int64_t>(r % span));
}

namespace {
// The generator starts each run where a fresh process starts it.
const bool kForgottenWithTheRun = OnResetRunState([] { Random::InitState(0); });
}  // namespace

}  // namespace engine
