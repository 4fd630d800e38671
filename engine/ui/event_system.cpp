/*
 * Turns touches into press, drag and click calls on UI handlers. Process keeps one State per
 * finger from the touch's beginning to its end: Press records the objects that later events go to,
 * and Move and Release read those records. Targets come from a hit test over the UiSystem's draw
 * list, and every handler is called inside Guarded.
 */
#include "engine/ui/event_system.hpp"

#include <algorithm>

#include "engine/input/input.hpp"
#include "engine/ui/canvas_group.hpp"
#include "engine/ui/ui_elements.hpp"
#include "engine/ui/ui_system.hpp"

namespace engine {
namespace {

// No enclosing enabled CanvasGroup turns ray casts off (checked now, not as of the layout).
bool BlocksRaycasts(const GameObject& go) {
  for (const Transform* t = &go.GetTransform(); t != nullptr; t = t->Parent())
    if (const auto* group = t->GetGameObject().GetComponent<CanvasGroup>();
        group != nullptr && group->Enabled() && !group->BlocksRaycasts())
      return false;
  return true;
}

// The first graphic among the object's components that is alive, active and a ray cast target.
// Null lets the ray pass on to whatever lies behind.
Graphic* RaycastGraphic(GameObject& go) {
  for (const auto& c : go.Components())
    if (auto* g = dynamic_cast<Graphic*>(c.get()); g != nullptr && g->IsAlive() && g->IsActiveAndEnabled() &&
                                                    g->raycastTarget)
      return g;
  return nullptr;
}

// Looks the handler up at the time of the call. A null object, or one without such a handler, is
// passed over, so callers need not test for either.
template <class Handler, class Call>
void Execute(GameObject* go, Call call) {
  if (go == nullptr) return;
  if (Handler* h = EventSystem::FindHandler<Handler>(*go)) Guarded([&] { call(*h); });
}

}  // namespace

namespace {

// Calls `f(result)` for each graphic under the pointer, topmost first, until it returns false.
template <class F>
void ForEachRaycastHit(const PointerEventData& eventData, F&& f) {
  World* world = World::TryCurrent();
  UiSystem* ui = world == nullptr ? nullptr : world->TryGetService<UiSystem>();
  if (ui == nullptr) return;
  const auto& items = ui->DrawList();
  // Walked backwards because later items are drawn in front.
  for (auto it = items.rbegin(); it != items.rend(); ++it) {
    if (!it->screenRect.Contains(eventData.position)) continue;
    // The list may name objects destroyed or switched off since it was built, so the object, its
    // canvas and its graphic are tested as they are now.
    RectTransform* rect = it->rect.TryGet();
    if (rect == nullptr) continue;
    GameObject& go = rect->GetGameObject();
    if (!go.ActiveInHierarchy() || !it->canvas.IsAlive() || !it->canvas->IsActiveAndEnabled()) continue;
    Graphic* graphic = RaycastGraphic(go);
    if (graphic == nullptr || !BlocksRaycasts(go)) continue;
    if (!f(RaycastResult{Ref<GameObject>(&go), Ref<Graphic>(graphic), it->screenRect})) return;
  }
}

// The topmost graphic under the pointer (none: an empty result); no list is made.
RaycastResult TopmostRaycastHit(const PointerEventData& eventData) {
  RaycastResult top;
  ForEachRaycastHit(eventData, [&](RaycastResult hit) {
    top = std::move(hit);
    // False ends the walk at the first hit, which is the topmost.
    return false;
  });
  return top;
}

}  // namespace

void EventSystem::RaycastAll(const PointerEventData& eventData, std::vector<RaycastResult>& results) {
  // Cleared first, so the caller gets an empty list when there is no world or no UI.
  results.clear();
  ForEachRaycastHit(eventData, [&](RaycastResult hit) {
    results.push_back(std::move(hit));
    return true;
  });
}

bool EventSystem::IsPointerOverUi(Vector2 screenPoint) {
  return TopmostRaycastHit(PointerEventData{screenPoint}).gameObject.TryGet() != nullptr;
}

// [SECTION] pointer input module

const PointerEventData* PointerInputModule::Pointer(int pointerId) const {
  for (const State& s : _pointers)
    if (s.data.pointerId == pointerId) return &s.data;
  return nullptr;
}

PointerInputModule::State* PointerInputModule::Find(int pointerId) {
  for (State& s : _pointers)
    if (s.data.pointerId == pointerId) return &s;
  return nullptr;
}

void PointerInputModule::Process() {
  for (int i = 0; i < Input::TouchCount(); ++i) {
    const Touch& touch = Input::GetTouch(i);
    const Vector2 position{touch.position.x, touch.position.y};
    State* s = Find(touch.fingerId);
    if (touch.phase == TouchPhase::Began) {
      // A finger that begins again while still tracked starts from a fresh State, so no drag or
      // click target carries over.
      if (s == nullptr) {
        _pointers.push_back(State{});
        s = &_pointers.back();
      } else {
        *s = State{};
      }
      s->data.pointerId = touch.fingerId;
      s->data.position = s->data.pressPosition = position;
      Press(*s);
      continue;
    }
    if (s == nullptr) continue;  // went down before the UI existed: not a press of the UI
    s->data.delta = position - s->data.position;
    s->data.position = position;
    // A finger that rests sends no drag events.
    if (s->data.delta.x != 0 || s->data.delta.y != 0) Move(*s);
    if (touch.phase == TouchPhase::Ended) {
      // Runs after Move, so a last movement is delivered as a drag before the release.
      Release(*s);
      const int id = touch.fingerId;
      // Erased only now because Release works on the stored State; `s` must not be used after
      // this.
      std::erase_if(_pointers, [id](const State& p) { return p.data.pointerId == id; });
    }
  }
}

void PointerInputModule::Press(State& s) {
  RaycastResult top = TopmostRaycastHit(s.data);
  GameObject* hit = top.gameObject.TryGet();
  if (hit != nullptr) s.data.pointerCurrentRaycast = top;
  GameObject* down = EventSystem::GetEventHandler<IPointerDownHandler>(hit);
  GameObject* click = EventSystem::GetEventHandler<IPointerClickHandler>(hit);
  // Kept apart from pointerPress, which may be another object when something else takes the press.
  // Release compares against this one.
  s.clickHandler = Ref<GameObject>(click);
  s.eligibleForClick = true;
  // The object that will get the pointer-up call: the one taking the press, else the one taking
  // the click.
  s.data.pointerPress = Ref<GameObject>(down != nullptr ? down : click);
  s.data.pointerDrag = Ref<GameObject>(EventSystem::GetEventHandler<IDragHandler>(hit));
  Execute<IPointerDownHandler>(down, [&](IPointerDownHandler& h) { h.OnPointerDown(s.data); });
}

void PointerInputModule::Move(State& s) {
  GameObject* drag = s.data.pointerDrag.TryGet();
  // With nothing to drag, the finger may wander and still click, as eligibleForClick stays set.
  if (drag == nullptr) return;
  if (!s.data.dragging) {
    const Vector2 moved = s.data.position - s.data.pressPosition;
    // Compares squares to spare a square root: a move of (3, 4) gives 25, a distance of 5. Once
    // dragging has begun the threshold is not tested again, even if the finger comes back.
    if (moved.x * moved.x + moved.y * moved.y < EventSystem::kDragThreshold * EventSystem::kDragThreshold) return;
    s.data.dragging = true;
    s.eligibleForClick = false;
    Execute<IBeginDragHandler>(drag, [&](IBeginDragHandler& h) { h.OnBeginDrag(s.data); });
  }
  // Fetched again because OnBeginDrag may have destroyed the object.
  drag = s.data.pointerDrag.TryGet();
  Execute<IDragHandler>(drag, [&](IDragHandler& h) { h.OnDrag(s.data); });
}

// The order is pointer up, then click, then end of drag.
void PointerInputModule::Release(State& s) {
  Execute<IPointerUpHandler>(s.data.pointerPress.TryGet(), [&](IPointerUpHandler& h) { h.OnPointerUp(s.data); });
  // Cast after the pointer-up call, so an object that handler has hidden is no longer hit.
  RaycastResult top = TopmostRaycastHit(s.data);
  GameObject* hit = top.gameObject.TryGet();
  s.data.pointerCurrentRaycast = top;
  GameObject* click = EventSystem::GetEventHandler<IPointerClickHandler>(hit);
  // The null test matters: a press and a release that both miss the UI would otherwise compare
  // equal.
  if (s.eligibleForClick && click != nullptr && click == s.clickHandler.TryGet())
    Execute<IPointerClickHandler>(click, [&](IPointerClickHandler& h) { h.OnPointerClick(s.data); });
  // Goes to the object the drag began on, wherever the finger is now.
  if (s.data.dragging)
    Execute<IEndDragHandler>(s.data.pointerDrag.TryGet(), [&](IEndDragHandler& h) { h.OnEndDrag(s.data); });
  s.data.dragging = false;
}

}  // namespace engine
