#pragma once
// The root of a UI tree, drawn over the scene in screen space, and the scaler that sizes its units.
//
// A root canvas (an enabled Canvas with no canvas above it) covers the screen: its RectTransform's
// rectangle is the screen in canvas units (screen pixels / ScaleFactor()). Canvases draw in the order of
// `sortingOrder` (higher in front; equal orders in the order the canvases were created); within a canvas
// objects draw in hierarchy order, parents before children and later siblings in front. A Canvas below
// another canvas only groups its subtree: it draws with the canvas above, in hierarchy order. A disabled
// Canvas draws nothing and takes no pointer.
#include "engine/core/world.hpp"
#include "engine/math/vector.hpp"
#include "engine/render/screen.hpp"

namespace engine {

class Canvas : public Component {
 public:
  int sortingOrder = 0;  // a canvas with a higher order draws over one with a lower order

  // Screen pixels per canvas unit: the CanvasScaler's on the same object, else 1.
  float ScaleFactor() const;
  // The canvas has no enabled canvas above it.
  bool IsRootCanvas() const;
  // Order of creation among canvases (ties of sortingOrder).
  uint64_t CreationIndex() const { return _creationIndex; }

 protected:
  void OnCreate() override;

 private:
  uint64_t _creationIndex = 0;
};

// How a root canvas maps its units to screen pixels.
class CanvasScaler : public Component {
 public:
  enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };
  // MatchWidthOrHeight: by `matchWidthOrHeight`; Expand: the smaller of the two ratios, so the whole
  // reference screen fits on the screen whatever its shape (the canvas grows in the other direction).
  enum class ScreenMatchMode { MatchWidthOrHeight, Expand };
  ScaleMode uiScaleMode = ScaleMode::ScaleWithScreenSize;
  float scaleFactor = 1;  // ConstantPixelSize: pixels per unit
  // ScaleWithScreenSize: the layout is made for this screen, and scaled by the screen's width
  // (matchWidthOrHeight 0), its height (1), or a mix between (a geometric mean of the two ratios).
  Vector2 referenceResolution{1080, 1920};
  ScreenMatchMode screenMatchMode = ScreenMatchMode::MatchWidthOrHeight;
  float matchWidthOrHeight = 0;

  // The scale for a screen of `width` x `height` pixels; never below a tiny positive value.
  float ScaleFor(float width, float height) const;
};

}  // namespace engine
