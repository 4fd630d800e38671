#pragma once
// The screen: its size in pixels and what it shows. Headless there is no window: the size is a
// setting (tests and the headless runner set it). Its pixels are the last frame the render backend
// (engine/gfx) drew; without a backend every pixel is the clear colour.
#include "engine/math/vector.hpp"

namespace engine {

class Screen {
 public:
  static constexpr int kDefaultWidth = 1080;  // a portrait phone
  static constexpr int kDefaultHeight = 1920;

  static int Width();
  static int Height();
  // Both at least 1; otherwise std::invalid_argument and nothing changes.
  static void SetResolution(int width, int height);

  // What every pixel of the headless screen shows; opaque black unless set.
  static Color ClearColor();
  static void SetClearColor(Color color);

  // Back to 1080 x 1920 and opaque black (tests).
  static void Reset();
};

}  // namespace engine
