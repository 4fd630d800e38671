#pragma once
// The rectangle of a UI object, beside its Transform: a size in canvas pixels and an anchored
// position, which is the x and y of the object's local position (the parent's pivot is the origin).
// A canvas root's size is the size of the UI it lays out (for a full-screen canvas, the screen's).
#include "engine/core/world.hpp"
#include "engine/math/vector.hpp"

namespace engine {

class RectTransform : public Component {
 public:
  Vector2 SizeDelta() const { return _size; }
  void SetSizeDelta(Vector2 size) { _size = size; }
  float Width() const { return _size.x; }
  float Height() const { return _size.y; }

  // The local position's x and y; setting it keeps the local z.
  Vector2 AnchoredPosition() const;
  void SetAnchoredPosition(Vector2 position);

 private:
  Vector2 _size;
};

}  // namespace engine
