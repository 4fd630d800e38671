#pragma once
// Lights and the scene's ambient light. The backend lights the scene with the first active and
// enabled directional light (its forward is the direction the light travels); without one, with a
// default sun from above and behind the usual camera. Ambient light is added to every lit surface.
#include "engine/core/world.hpp"
#include "engine/math/vector.hpp"

namespace engine {

enum class LightType { Directional };
enum class LightShadows { None, Hard, Soft };

class Light : public Component {
 public:
  LightType type = LightType::Directional;
  Color color{1, 0.96f, 0.9f, 1};
  float intensity = 1;
  LightShadows shadows = LightShadows::Soft;
  float shadowStrength = 0.6f;  // 0: no darkening in shadow, 1: only ambient light in shadow
};

class RenderSettings {
 public:
  static Color AmbientLight();          // default (0.32, 0.34, 0.38)
  static void SetAmbientLight(Color c);
  static void Reset();                  // back to the default (tests)
};

}  // namespace engine
