#pragma once
// Pointer ray casts against the UI: which UI elements lie under a screen point.
//
// Headless there is no canvas layout, so an element says where it is: a UI element takes part in ray
// casts when it carries an enabled `UiRaycastTarget` on an object active in the hierarchy, with
// `RaycastTarget()` on; it is hit when its screen rectangle (pixels, origin bottom-left, left and
// bottom edges inside, right and top edges outside) contains the point. Hits come topmost first:
// an element created later draws over one created earlier. Main thread; needs the current world.
#include <vector>

#include "engine/core/world.hpp"
#include "engine/math/vector.hpp"

namespace engine {

struct ScreenRect {
  float x = 0, y = 0, width = 0, height = 0;
  constexpr bool Contains(Vector2 p) const { return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height; }
};

class UiRaycastTarget : public Component {
 public:
  ScreenRect Rect() const { return _rect; }
  void SetRect(ScreenRect rect) { _rect = rect; }
  bool RaycastTarget() const { return _raycastTarget; }
  void SetRaycastTarget(bool on) { _raycastTarget = on; }

 private:
  ScreenRect _rect;
  bool _raycastTarget = true;
};

// A pointer event: where the pointer is, in screen pixels.
struct PointerEventData {
  Vector2 position;
};

struct RaycastResult {
  Ref<GameObject> gameObject;
  Ref<UiRaycastTarget> target;
};

class EventSystem {
 public:
  // Every element under the event's position, topmost first; `results` is cleared first.
  static void RaycastAll(const PointerEventData& eventData, std::vector<RaycastResult>& results);
};

}  // namespace engine
