#include "engine/render/light.hpp"

#include "engine/core/run_state.hpp"

namespace engine {
namespace {
constexpr Color kDefaultAmbient{0.32f, 0.34f, 0.38f, 1};
Color& Ambient() {
  static Color ambient = kDefaultAmbient;
  return ambient;
}
}  // namespace

Color RenderSettings::AmbientLight() { return Ambient(); }
void RenderSettings::SetAmbientLight(Color c) { Ambient() = c; }
void RenderSettings::Reset() { Ambient() = kDefaultAmbient; }

namespace {
// A run's ambient light goes with it.
const bool kForgottenWithTheRun = OnResetRunState([] { RenderSettings::Reset(); });
}  // namespace

}  // namespace engine
