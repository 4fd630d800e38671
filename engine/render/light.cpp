#include "engine/render/light.hpp"

namespace engine {
namespace {
constexpr Color kDefaultAmbient{0.45f, 0.47f, 0.52f, 1};
Color& Ambient() {
  static Color ambient = kDefaultAmbient;
  return ambient;
}
}  // namespace

Color RenderSettings::AmbientLight() { return Ambient(); }
void RenderSettings::SetAmbientLight(Color c) { Ambient() = c; }
void RenderSettings::Reset() { Ambient() = kDefaultAmbient; }

}  // namespace engine
