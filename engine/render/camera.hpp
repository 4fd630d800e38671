#pragma once
// A camera: what the render backend draws from. The backend draws the main camera's view (`Main()`):
// from its object's world position and rotation (looking along the object's forward, +z), with a
// perspective of `fieldOfView` degrees vertically between the near and far clip planes, or an
// orthographic view `orthographicSize` units half-high. A CameraBrain on the main camera's object
// moves it to the live virtual camera each frame (engine/render/virtual_camera.hpp).
#include "engine/core/world.hpp"
#include "engine/math/vector.hpp"

namespace engine {

enum class CameraClearFlags { Skybox, SolidColor, Depth, Nothing };

class Camera : public Component {
 public:
  // The tag that makes a camera the main one.
  static constexpr const char* kMainCameraTag = "MainCamera";

  // The first active and enabled camera (in creation order) whose object is tagged "MainCamera";
  // nullptr when there is none. Allocates nothing.
  static Camera* Main();

  Color BackgroundColor() const { return _backgroundColor; }
  void SetBackgroundColor(Color c) { _backgroundColor = c; }
  CameraClearFlags ClearFlags() const { return _clearFlags; }
  void SetClearFlags(CameraClearFlags f) { _clearFlags = f; }
  float Depth() const { return _depth; }
  void SetDepth(float d) { _depth = d; }
  bool Orthographic() const { return _orthographic; }
  void SetOrthographic(bool o) { _orthographic = o; }

  float fieldOfView = 60;       // degrees, vertical, perspective only
  float nearClipPlane = 0.3f;   // units in front of the camera
  float farClipPlane = 1000;
  float orthographicSize = 5;   // half the view's height in units, orthographic only

 private:
  Color _backgroundColor{0.19f, 0.3f, 0.47f, 0};
  CameraClearFlags _clearFlags = CameraClearFlags::Skybox;
  float _depth = 0;
  bool _orthographic = false;
};

}  // namespace engine
