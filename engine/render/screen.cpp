#include "engine/render/screen.hpp"

#include <stdexcept>
#include <string>

#include "engine/core/run_state.hpp"

namespace engine {
namespace {

struct ScreenState {
  int width = Screen::kDefaultWidth;
  int height = Screen::kDefaultHeight;
  Color clear{0, 0, 0, 1};
};

ScreenState& S() {
  static ScreenState state;
  return state;
}

}  // namespace

int Screen::Width() { return S().width; }
int Screen::Height() { return S().height; }

void Screen::SetResolution(int width, int height) {
  if (width < 1 || height < 1)
    throw std::invalid_argument("screen size must be at least 1 x 1, got " + std::to_string(width) + " x " +
                                std::to_string(height));
  S().width = width;
  S().height = height;
}

Color Screen::ClearColor() { return S().clear; }
void Screen::SetClearColor(Color color) { S().clear = color; }
void Screen::Reset() { S() = ScreenState{}; }

namespace {
// The screen a run was given goes with it: the next run is told its own.
const bool kForgottenWithTheRun = OnResetRunState([] { Screen::Reset(); });
}  // namespace

}  // namespace engine
