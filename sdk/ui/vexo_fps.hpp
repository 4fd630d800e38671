#pragma once
// The frames-per-second overlay of debug builds: over windows of `refresh` seconds it measures the
// average, lowest and highest frame rate (whole numbers, from the smoothed, time-scaled frame time)
// and shows the last finished window's figures as "AVG:<avg>; MIN:<min>; MAX:<max>".
//
// A window's minimum starts at the previous window's maximum, so a minimum is never above the maximum
// of the window before. Everything starts at 0: the first frame rolls an empty window over, the label
// shows 0 until the first full window has passed, and that window's minimum stays 0.
// While the time scale is 0 (a frame time of 0 has no rate) frames are not measured and the timer
// stands still. Main thread only.
#include <string>

#include "engine/core/prefab.hpp"
#include "engine/core/world.hpp"
#include "engine/render/gui.hpp"

namespace vexo {

// The label as the immediate-mode GUI draws it: a rectangle in screen pixels from the top left.
struct VexoFpsLabel {
  float x = 5, y = 40, width = 100, height = 25;
  int fontSize = 20;
  std::string text;
};

class VexoFps : public engine::Component, public engine::IDrawGui {
 public:
  static constexpr float kSmoothing = 0.2f;  // weight of the newest frame in the smoothed frame time

  float refresh = 1;  // seconds per measuring window

  float AvgFramerate() const { return _avgFramerate; }
  float MinFramerateLast() const { return _minFramerateLast; }
  float MaxFramerateLast() const { return _maxFramerateLast; }
  // What the immediate-mode GUI pass draws: "AVG:{0}; MIN:{1}; MAX:{2}" with the last window's
  // figures, at x 5, y 40, 100 x 25, font size 20.
  VexoFpsLabel Label() const;
  // The immediate-mode GUI pass: draws Label().
  void OnDrawGui() override;

 protected:
  void OnFrameUpdate() override;

 private:
  float _avgFramerate = 0;
  float _fpsTotal = 0;
  float _framesPassed = 0;
  float _maxFramerate = 0;
  float _maxFramerateLast = 0;
  float _minFramerate = 0;
  float _minFramerateLast = 0;
  float _timer = 0;
  float _smoothDeltaTime = 0;  // 0 until the first measured frame
};

inline constexpr const char* kVexoFpsConsolePrefabName = "[Vexo] FpsConsole";
// The FPS console template the loader's debug step creates: one object carrying a VexoFps. Registered
// under the name the build's settings give ("[Vexo] FpsConsole"), it takes the engine console's place.
engine::Prefab VexoFpsConsolePrefab();

}  // namespace vexo
