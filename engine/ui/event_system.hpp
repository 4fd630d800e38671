#pragma once
// Pointer events on the UI: ray casts against what was drawn, and press, release, click and drag.
//
// A ray cast walks the last layout pass's draw list front to back (see engine/ui/ui_system.hpp): an
// object is hit when the point lies in its laid-out screen rectangle (left and bottom edges inside,
// right and top outside) and it carries an enabled Graphic (Image, Text) with `raycastTarget` on, is
// still active in the hierarchy, and no enclosing CanvasGroup has blocks-raycasts off.
//
// The pointer input module turns touches (pointer 0 is also the mouse) into events, each frame at the
// start of update, before OnFrameUpdate. A press goes to the nearest object from the hit upwards that
// handles it; a release goes to the object that took the press; a click follows a release when the
// press and the release found the same click handler and no drag began; a drag begins when the pointer
// has moved `kDragThreshold` pixels from where it went down over an object that handles drags, which
// then gets the drag on every move and the end on release. Handlers run inside the hook guard.
// Main thread.
#include <vector>

#include "engine/core/world.hpp"
#include "engine/math/vector.hpp"
#include "engine/ui/rect_transform.hpp"

namespace engine {

class Graphic;

struct RaycastResult {
  Ref<GameObject> gameObject;
  Ref<Graphic> graphic;
  ScreenRect screenRect;
};

// A pointer event: where the pointer is, in screen pixels, and what it is doing.
struct PointerEventData {
  Vector2 position;
  Vector2 delta;          // movement since the previous event of this pointer
  Vector2 pressPosition;  // where it went down
  int pointerId = 0;
  bool dragging = false;
  Ref<GameObject> pointerPress;  // the object that took the press
  Ref<GameObject> pointerDrag;   // the object that takes the drag
  RaycastResult pointerCurrentRaycast;
};

class IPointerDownHandler {
 public:
  virtual ~IPointerDownHandler() = default;
  virtual void OnPointerDown(PointerEventData& eventData) = 0;
};
class IPointerUpHandler {
 public:
  virtual ~IPointerUpHandler() = default;
  virtual void OnPointerUp(PointerEventData& eventData) = 0;
};
class IPointerClickHandler {
 public:
  virtual ~IPointerClickHandler() = default;
  virtual void OnPointerClick(PointerEventData& eventData) = 0;
};
class IBeginDragHandler {
 public:
  virtual ~IBeginDragHandler() = default;
  virtual void OnBeginDrag(PointerEventData& eventData) = 0;
};
class IDragHandler {
 public:
  virtual ~IDragHandler() = default;
  virtual void OnDrag(PointerEventData& eventData) = 0;
};
class IEndDragHandler {
 public:
  virtual ~IEndDragHandler() = default;
  virtual void OnEndDrag(PointerEventData& eventData) = 0;
};

class EventSystem {
 public:
  static constexpr float kDragThreshold = 10;  // pixels

  // Every UI object under the event's position, front-most first; `results` is cleared first.
  static void RaycastAll(const PointerEventData& eventData, std::vector<RaycastResult>& results);
  // Some UI object is under the screen point.
  static bool IsPointerOverUi(Vector2 screenPoint);

  // The nearest object from `go` upwards with an active, enabled component implementing Handler.
  template <class Handler>
  static GameObject* GetEventHandler(GameObject* go) {
    for (Transform* t = go == nullptr ? nullptr : &go->GetTransform(); t != nullptr; t = t->Parent())
      if (FindHandler<Handler>(t->GetGameObject()) != nullptr) return &t->GetGameObject();
    return nullptr;
  }
  template <class Handler>
  static Handler* FindHandler(GameObject& go) {
    for (const auto& c : go.Components())
      if (c && c->IsAlive() && c->IsActiveAndEnabled())
        if (auto* h = dynamic_cast<Handler*>(c.get())) return h;
    return nullptr;
  }
};

// Turns the touches of each frame into pointer events (owned by the world's UiSystem).
class PointerInputModule {
 public:
  void Process();
  // The event data of a pointer held now; null when it is not down.
  const PointerEventData* Pointer(int pointerId) const;
  void Clear() { _pointers.clear(); }

 private:
  struct State {
    PointerEventData data;
    Ref<GameObject> clickHandler;  // the click handler found at the press
    bool eligibleForClick = true;  // no drag began
  };
  State* Find(int pointerId);
  void Press(State& s);
  void Move(State& s);
  void Release(State& s);
  std::vector<State> _pointers;
};

}  // namespace engine
