/*
 * Measures the smoothed frame rate window by window in OnFrameUpdate and draws the last finished
 * window's figures in OnDrawGui.
 */
#include "sdk/ui/vexo_fps.hpp"

#include <fmt/format.h>

#include <cmath>

namespace vexo {

void VexoFps::OnFrameUpdate() {
  const float dt = engine::Time::DeltaTime();
  if (dt <= 0) return;  // time scale 0: no rate to measure
  // The first measured frame is taken whole; afterwards a fifth of the difference is added: 0.020
  // followed by a frame of 0.030 gives 0.022, a rate of 45.
  _smoothDeltaTime = _smoothDeltaTime > 0 ? _smoothDeltaTime + (dt - _smoothDeltaTime) * kSmoothing : dt;

  // A window closes on the measured frame after its timer runs out, and that frame counts towards
  // the new window.
  if (_timer <= 0) {
    if (_framesPassed > 0) {
      _minFramerateLast = _minFramerate;
      _maxFramerateLast = _maxFramerate;
      _avgFramerate = std::trunc(_fpsTotal / _framesPassed);
      _minFramerate = _maxFramerate;
    } else {
      _minFramerate = _maxFramerateLast;
    }
    _maxFramerate = 0;
    _fpsTotal = 0;
    _framesPassed = 0;
    _timer = refresh;
  }

  const float rate = std::trunc(1.0f / _smoothDeltaTime);
  _fpsTotal += rate;
  _framesPassed += 1;
  _timer -= _smoothDeltaTime;
  if (rate < _minFramerate) _minFramerate = rate;
  else if (rate > _maxFramerate) _maxFramerate = rate;
}

void VexoFps::OnDrawGui() {
  VexoFpsLabel label = Label();
  engine::Gui::Label(label.x, label.y, label.width, label.height, std::move(label.text), label.fontSize);
}

VexoFpsLabel VexoFps::Label() const {
  VexoFpsLabel label;
  // All three figures change only at a rollover, so they describe the same window.
  label.text = fmt::format("AVG:{:.0f}; MIN:{:.0f}; MAX:{:.0f}", _avgFramerate, _minFramerateLast, _maxFramerateLast);
  return label;
}

engine::Prefab VexoFpsConsolePrefab() {
  return {kVexoFpsConsolePrefabName, [](engine::GameObject& root) { root.AddComponent<VexoFps>(); }};
}

}  // namespace vexo
