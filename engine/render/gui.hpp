#pragma once
// The immediate-mode GUI: components that implement IDrawGui are called once a frame in the render
// phase, after the canvases are drawn, and describe what to draw with Gui calls; the render backend
// draws it over everything (without a backend nothing is drawn). Rectangles are screen pixels from the
// top left, as immediate-mode GUIs measure them. Main thread.
#include <string>
#include <vector>

#include "engine/math/vector.hpp"

namespace engine {

class IDrawGui {
 public:
  virtual ~IDrawGui() = default;
  virtual void OnDrawGui() = 0;
};

struct GuiLabel {
  float x = 0, y = 0, width = 0, height = 0;  // from the top left of the screen
  std::string text;                           // UTF-8, left aligned, top of the rectangle
  int fontSize = 14;                          // pixels
  Color color{1, 1, 1, 1};
};

class Gui {
 public:
  static void Label(float x, float y, float width, float height, std::string text, int fontSize = 14,
                    Color color = {1, 1, 1, 1});
  // This frame's labels, in call order; the backend clears them before each GUI pass.
  static std::vector<GuiLabel>& Labels();
};

}  // namespace engine
