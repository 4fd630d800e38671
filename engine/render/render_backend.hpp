#pragma once
// The seam between the render state and the backend that draws it (engine/gfx). The backend installs
// itself for as long as it lives; without one (a plain headless world, most tests) nothing is drawn:
// a camera's render is its clear, and the screen reads as Screen's clear colour. Main thread.
#include <vector>

#include "engine/render/texture.hpp"

namespace engine {

class Camera;
class RenderTexture;

class IRenderBackend {
 public:
  virtual ~IRenderBackend() = default;
  // Draws the camera's view of the scene into `target` now (the camera's clear included).
  virtual void RenderCamera(Camera& camera, RenderTexture& target) = 0;
  // The pixels of `rect` of the screen's last drawn image, row by row from the bottom, into `out`.
  // False when nothing has been drawn yet or the rectangle is outside that image.
  virtual bool ReadScreen(RectInt rect, std::vector<Color32>& out) = 0;
};

class RenderBackend {
 public:
  static IRenderBackend* Current();
  // null uninstalls. A backend installs itself and uninstalls itself when it goes.
  static void Set(IRenderBackend* backend);
};

}  // namespace engine
