#pragma once
// A camera: what a render backend would draw from. Headless, nothing is drawn; the settings are kept
// so that code and tests can read them.
#include "engine/core/world.hpp"
#include "engine/math/vector.hpp"

namespace engine {

enum class CameraClearFlags { Skybox, SolidColor, Depth, Nothing };

class Camera : public Component {
 public:
  Color BackgroundColor() const { return _backgroundColor; }
  void SetBackgroundColor(Color c) { _backgroundColor = c; }
  CameraClearFlags ClearFlags() const { return _clearFlags; }
  void SetClearFlags(CameraClearFlags f) { _clearFlags = f; }
  float Depth() const { return _depth; }
  void SetDepth(float d) { _depth = d; }
  bool Orthographic() const { return _orthographic; }
  void SetOrthographic(bool o) { _orthographic = o; }

 private:
  Color _backgroundColor{0.19f, 0.3f, 0.47f, 0};
  CameraClearFlags _clearFlags = CameraClearFlags::Skybox;
  float _depth = 0;
  bool _orthographic = false;
};

}  // namespace engine
