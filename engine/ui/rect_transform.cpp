/*
 * Splits a UI rectangle between the fields here and the Transform's local position. `_reference`
 * remembers which reference point that position already includes, so the anchored position is the
 * difference of the two. Sizes are not cached: Size climbs through the parents until a root canvas
 * or a parent without a RectTransform ends the chain. A size change is not pushed to the children,
 * whose Transforms catch up at their next Rebase.
 */
#include "engine/ui/rect_transform.hpp"

#include <algorithm>
#include <typeinfo>

#include "engine/render/screen.hpp"
#include "engine/ui/canvas.hpp"

namespace engine {
namespace {

Vector2 Lerp(Vector2 a, Vector2 b, Vector2 t) { return {a.x + (b.x - a.x) * t.x, a.y + (b.y - a.y) * t.y}; }
Vector2 Mul(Vector2 a, Vector2 b) { return {a.x * b.x, a.y * b.y}; }

const RectTransform* ParentRect(const Component& c) {
  const Transform* parent = c.GetTransform().Parent();
  return parent == nullptr ? nullptr : parent->GetGameObject().GetComponent<RectTransform>();
}

}  // namespace

void RectTransform::SetAnchorMin(Vector2 a) {
  _anchorMin = a;
  Rebase();
}

void RectTransform::SetAnchorMax(Vector2 a) {
  _anchorMax = a;
  Rebase();
}

void RectTransform::SetAnchors(Vector2 min, Vector2 max) {
  _anchorMin = min;
  _anchorMax = max;
  Rebase();
}

void RectTransform::SetPivot(Vector2 p) {
  _pivot = p;
  Rebase();
}

// The walk goes on to the top and keeps overwriting `root`, so the topmost enabled canvas wins and
// nested ones are passed over.
Canvas* RectTransform::RootCanvas() const {
  Canvas* root = nullptr;
  for (const Transform* t = &GetTransform(); t != nullptr; t = t->Parent())
    if (auto* canvas = t->GetGameObject().GetComponent<Canvas>(); canvas != nullptr && canvas->Enabled()) root = canvas;
  return root;
}

bool RectTransform::IsRootCanvas() const {
  Canvas* root = RootCanvas();
  return root != nullptr && &root->GetGameObject() == &GetGameObject();
}

Vector2 RectTransform::SizeDelta() const {
  if (IsRootCanvas()) return Size();
  return _sizeDelta;
}

// A root canvas ignores its anchors and stored size delta: a 1920 x 1080 screen at scale 2 gives
// 960 x 540. Without a parent rectangle the span is zero and the size delta is the size.
Vector2 RectTransform::Size() const {
  if (const Canvas* canvas = GetComponent<Canvas>(); canvas != nullptr && IsRootCanvas()) {
    const float s = canvas->ScaleFactor();
    return {static_cast<float>(Screen::Width()) / s, static_cast<float>(Screen::Height()) / s};
  }
  return Mul(_anchorMax - _anchorMin, ParentSize()) + _sizeDelta;
}

Vector2 RectTransform::ParentSize() const {
  const RectTransform* parent = ParentRect(*this);
  return parent == nullptr ? Vector2{} : parent->Size();
}

Vector2 RectTransform::ParentPivot() const {
  const RectTransform* parent = ParentRect(*this);
  return parent == nullptr ? Vector2{0.5f, 0.5f} : parent->Pivot();
}

// The parent's pivot is subtracted because the parent's local origin lies there: anchors at (0, 1)
// in a 400 x 300 parent with a centred pivot give (-200, 150).
Vector2 RectTransform::ReferencePoint() const {
  return Mul(ParentSize(), Lerp(_anchorMin, _anchorMax, _pivot) - ParentPivot());
}

// Subtracts the stored reference, not a fresh one, so the result stays right when the parent has
// been resized but Rebase has not run yet.
Vector2 RectTransform::AnchoredPosition() const {
  const Vector3 p = GetTransform().LocalPosition();
  return Vector2{p.x, p.y} - _reference;
}

void RectTransform::SetAnchoredPosition(Vector2 position) {
  _reference = ReferencePoint();
  const Vector3 p = GetTransform().LocalPosition();
  GetTransform().SetLocalPosition({_reference.x + position.x, _reference.y + position.y, p.z});
}

ScreenRect RectTransform::LocalRect() const {
  const Vector2 size = Size();
  return {-_pivot.x * size.x, -_pivot.y * size.y, size.x, size.y};
}

ScreenRect RectTransform::ScreenRectNow() const {
  const ScreenRect r = LocalRect();
  const Transform& t = GetTransform();
  const Vector3 corners[4] = {t.TransformPoint({r.x, r.y, 0}), t.TransformPoint({r.x + r.width, r.y, 0}),
                              t.TransformPoint({r.x, r.y + r.height, 0}),
                              t.TransformPoint({r.x + r.width, r.y + r.height, 0})};
  // Taking minima and maxima keeps width and height non-negative even when rotation or a negative
  // scale swaps the corners.
  float x0 = corners[0].x, x1 = corners[0].x, y0 = corners[0].y, y1 = corners[0].y;
  for (const Vector3& c : corners) {
    x0 = std::min(x0, c.x);
    x1 = std::max(x1, c.x);
    y0 = std::min(y0, c.y);
    y1 = std::max(y1, c.y);
  }
  return {x0, y0, x1 - x0, y1 - y0};
}

void RectTransform::ApplyRootCanvas() {
  const Canvas* canvas = GetComponent<Canvas>();
  const float s = canvas->ScaleFactor();
  const auto w = static_cast<float>(Screen::Width()), h = static_cast<float>(Screen::Height());
  Transform& t = GetTransform();
  t.SetRotation(Quaternion::Identity());
  const Transform* parent = t.Parent();
  const Vector3 parentScale = parent == nullptr ? Vector3::One() : parent->LossyScale();
  // Cancels the parent's scale so that the world scale comes out as s; a zero parent scale cannot
  // be divided out, so s is used directly.
  auto local = [s](float p) { return p == 0 ? s : s / p; };
  t.SetLocalScale({local(parentScale.x), local(parentScale.y), 1});
  t.SetPosition({_pivot.x * w, _pivot.y * h, t.Position().z});
  _reference = {};
}

void RectTransform::Rebase() {
  if (GetComponent<Canvas>() != nullptr && IsRootCanvas()) {
    ApplyRootCanvas();
    return;
  }
  // Shifts the position by the change in reference, which keeps the anchored position. If the
  // reference x goes from -200 to -250, a local x of -190 becomes -240 and the anchored x stays
  // 10.
  const Vector2 reference = ReferencePoint();
  if (reference == _reference) return;
  const Vector3 p = GetTransform().LocalPosition();
  GetTransform().SetLocalPosition({p.x + reference.x - _reference.x, p.y + reference.y - _reference.y, p.z});
  _reference = reference;
}

Component* RectTransform::CopyTo(GameObject& target) const {
  // A derived type would lose its own part in this copy, so it is refused with null.
  if (typeid(*this) != typeid(RectTransform)) return nullptr;
  auto& copy = target.AddComponent<RectTransform>();
  copy._anchorMin = _anchorMin;
  copy._anchorMax = _anchorMax;
  copy._pivot = _pivot;
  copy._sizeDelta = _sizeDelta;
  // Belongs with the source's local position; on a target placed elsewhere the anchored position
  // reads differently.
  copy._reference = _reference;
  return &copy;
}

RectTransform& CreateUiChild(GameObject& parent, std::string name, Vector2 size, Vector2 anchoredPosition) {
  GameObject& go = GameObject::Create(std::move(name));
  // Parenting comes before positioning, because SetAnchoredPosition reads the parent's size and
  // pivot.
  go.GetTransform().SetParent(&parent.GetTransform(), false);
  auto& rect = go.AddComponent<RectTransform>();
  rect.SetSizeDelta(size);
  rect.SetAnchoredPosition(anchoredPosition);
  return rect;
}

std::optional<Vector2> UiScreenCenter(const GameObject& go) {
  const auto* rect = go.GetComponent<RectTransform>();
  if (rect == nullptr) return std::nullopt;
  return rect->ScreenCenter();
}

}  // namespace engine
