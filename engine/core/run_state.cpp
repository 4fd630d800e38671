#include "engine/core/run_state.hpp"

#include <utility>
#include <vector>

namespace engine {
namespace {

std::vector<std::function<void()>>& Resets() {
  static std::vector<std::function<void()>> resets;
  return resets;
}

}  // namespace

bool OnResetRunState(std::function<void()> reset) {
  Resets().push_back(std::move(reset));
  return true;
}

void ResetRunState() {
  // By index: a reset may register another (a reset that touches a singleton for the first time).
  for (size_t i = 0; i < Resets().size(); ++i) {
    auto reset = Resets()[i];
    if (reset) reset();
  }
}

}  // namespace engine
