#pragma once
// The rectangle of a UI object, beside its Transform.
//
// Anchors (min, max) are fractions of the parent's rectangle (0, 0 its bottom-left corner, 1, 1 its
// top-right); the object's size is the anchors' span of the parent plus `SizeDelta`, so anchors at one
// point give a fixed size and anchors (0, 0)-(1, 1) with a zero size delta fill the parent. The pivot is
// the fraction of the object's own rectangle that sits at its position and about which it scales; the
// anchored position is the pivot's offset from the anchors' reference point (the anchor point that the
// pivot fractions pick between min and max). Defaults: anchors and pivot (0.5, 0.5), so the anchored
// position is the offset from the parent's centre.
//
// The Transform keeps the position: its local x and y are the reference point (relative to the parent's
// pivot) plus the anchored position, kept so whenever anchors, pivot or the parent's size change (at
// the latest by the UI layout pass, see engine/ui/ui_system.hpp). Moving the Transform moves the
// anchored position with it. The Transform's scale and rotation apply to the rectangle as to any child.
//
// A root canvas (an object with an enabled Canvas and no canvas above it) is the screen: its rectangle
// is the screen size divided by the canvas scale factor, centred on the screen, and its Transform is
// placed so that world x and y of every UI object under it are screen pixels (origin bottom-left).
#include <optional>
#include <string>

#include "engine/core/world.hpp"
#include "engine/math/vector.hpp"

namespace engine {

// A rectangle in screen pixels, origin bottom-left; the left and bottom edges are inside, the right and
// top edges outside.
struct ScreenRect {
  float x = 0, y = 0, width = 0, height = 0;
  constexpr bool Contains(Vector2 p) const { return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height; }
  constexpr Vector2 Center() const { return {x + width * 0.5f, y + height * 0.5f}; }
  constexpr bool operator==(const ScreenRect&) const = default;
};

class Canvas;

class RectTransform : public Component {
 public:
  Vector2 AnchorMin() const { return _anchorMin; }
  Vector2 AnchorMax() const { return _anchorMax; }
  Vector2 Pivot() const { return _pivot; }
  void SetAnchorMin(Vector2 a);
  void SetAnchorMax(Vector2 a);
  void SetAnchors(Vector2 min, Vector2 max);
  void SetPivot(Vector2 p);

  // Size beyond the anchors' span, in the parent's units (canvas pixels). For a root canvas: the
  // screen size over the scale factor.
  Vector2 SizeDelta() const;
  void SetSizeDelta(Vector2 size) { _sizeDelta = size; }
  // The size of the rectangle (anchors' span of the parent + size delta), in local units.
  Vector2 Size() const;
  float Width() const { return Size().x; }
  float Height() const { return Size().y; }

  // The pivot's offset from the anchors' reference point, in the parent's units.
  Vector2 AnchoredPosition() const;
  void SetAnchoredPosition(Vector2 position);

  // The rectangle in local units, relative to the pivot: x, y is its bottom-left corner.
  ScreenRect LocalRect() const;
  // The rectangle on the screen now: the bounding box of its four corners through the Transform.
  ScreenRect ScreenRectNow() const;
  // The screen centre of the rectangle (the point a finger taps to press it).
  Vector2 ScreenCenter() const { return ScreenRectNow().Center(); }

  // The canvas that draws this object (the nearest root canvas above or on it); null when none.
  Canvas* RootCanvas() const;
  bool IsRootCanvas() const;

  // Brings the Transform's local x and y in line with the anchors and the parent's current size (and, on a
  // root canvas, the screen). The layout pass calls it for every UI object each frame.
  void Rebase();

  Component* CopyTo(GameObject& target) const override;

 private:
  Vector2 ReferencePoint() const;  // anchors' reference point relative to the parent's pivot
  Vector2 ParentSize() const;
  Vector2 ParentPivot() const;
  void ApplyRootCanvas();

  Vector2 _anchorMin{0.5f, 0.5f};
  Vector2 _anchorMax{0.5f, 0.5f};
  Vector2 _pivot{0.5f, 0.5f};
  Vector2 _sizeDelta{100, 100};
  Vector2 _reference{};  // the reference point the Transform's local x, y were last based on
};

// A new UI object under `parent` with a RectTransform of `size` (canvas pixels) at `anchoredPosition`
// from the parent's centre (the default anchors and pivot): how code-built templates make their parts.
RectTransform& CreateUiChild(GameObject& parent, std::string name, Vector2 size, Vector2 anchoredPosition = {});

// The screen centre of a UI object's rectangle as of this frame's layout, for code that taps the UI at
// its on-screen position (bots, end-to-end input files); nullopt when the object has no RectTransform.
std::optional<Vector2> UiScreenCenter(const GameObject& go);

}  // namespace engine
