#pragma once
// Rendering a camera. A camera draws into its target texture, or into the screen when it has none.
// With a render backend installed (engine/gfx) Render draws the camera's view into the target's
// pixels. Without one, rendering is the camera's clear: with the clear flags Skybox or
// SolidColor every pixel of a target texture becomes the camera's background colour (there is no
// sky); with Depth or Nothing the pixels stay as they are. Rendering into the screen changes nothing
// (without a backend the screen shows Screen's clear colour). Main thread; needs the current world.
#include <memory>

#include "engine/render/camera.hpp"
#include "engine/render/render_texture.hpp"

namespace engine {

class CameraRendering {
 public:
  // null: the screen.
  static void SetTargetTexture(Camera& camera, std::shared_ptr<RenderTexture> target);
  static std::shared_ptr<RenderTexture> TargetTexture(const Camera& camera);
  // Renders the camera once, now.
  static void Render(Camera& camera);
};

}  // namespace engine
